#include "frontends/speech/screen_reader.h"

#include <dbus/dbus.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "frontends/loaded_library.h"
#include "frontends/thread_signals.h"

namespace qa::speech {

namespace {

constexpr char kBusName[] = "org.a11y.Bus";
constexpr char kBusPath[] = "/org/a11y/bus";
constexpr char kStatus[] = "org.a11y.Status";
constexpr char kProperty[] = "ScreenReaderEnabled";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
// The accessibility bus is started on demand; it answers at once once it runs.
constexpr int kAnswerWithinMs = 5000;
// How long the end of the program waits for the watch to see its end.
constexpr auto kEndAtMost = std::chrono::milliseconds(500);

// libdbus's functions, looked up when the watch starts.
struct Library {
  decltype(&dbus_error_init) errorInit = nullptr;
  decltype(&dbus_error_free) errorFree = nullptr;
  decltype(&dbus_bus_get_private) busGetPrivate = nullptr;
  decltype(&dbus_connection_set_exit_on_disconnect) setExitOnDisconnect = nullptr;
  decltype(&dbus_bus_add_match) addMatch = nullptr;
  decltype(&dbus_message_new_method_call) newMethodCall = nullptr;
  decltype(&dbus_message_append_args) appendArgs = nullptr;
  decltype(&dbus_connection_send_with_reply_and_block) call = nullptr;
  decltype(&dbus_message_unref) unref = nullptr;
  decltype(&dbus_message_iter_init) iterInit = nullptr;
  decltype(&dbus_message_iter_get_arg_type) iterType = nullptr;
  decltype(&dbus_message_iter_recurse) iterRecurse = nullptr;
  decltype(&dbus_message_iter_get_basic) iterBasic = nullptr;
  decltype(&dbus_message_iter_next) iterNext = nullptr;
  decltype(&dbus_message_is_signal) isSignal = nullptr;
  decltype(&dbus_connection_get_unix_fd) unixFd = nullptr;
  decltype(&dbus_connection_read_write) readWrite = nullptr;
  decltype(&dbus_connection_pop_message) popMessage = nullptr;
  decltype(&dbus_connection_get_is_connected) isConnected = nullptr;
  decltype(&dbus_connection_close) close = nullptr;
  decltype(&dbus_connection_unref) connectionUnref = nullptr;
};

const Library* library() {
  static const Library* const loaded = []() -> const Library* {
    void* handle = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    static Library d;
    const bool complete =
        lookUp(handle, "dbus_error_init", d.errorInit) &&
        lookUp(handle, "dbus_error_free", d.errorFree) &&
        lookUp(handle, "dbus_bus_get_private", d.busGetPrivate) &&
        lookUp(handle, "dbus_connection_set_exit_on_disconnect", d.setExitOnDisconnect) &&
        lookUp(handle, "dbus_bus_add_match", d.addMatch) &&
        lookUp(handle, "dbus_message_new_method_call", d.newMethodCall) &&
        lookUp(handle, "dbus_message_append_args", d.appendArgs) &&
        lookUp(handle, "dbus_connection_send_with_reply_and_block", d.call) &&
        lookUp(handle, "dbus_message_unref", d.unref) &&
        lookUp(handle, "dbus_message_iter_init", d.iterInit) &&
        lookUp(handle, "dbus_message_iter_get_arg_type", d.iterType) &&
        lookUp(handle, "dbus_message_iter_recurse", d.iterRecurse) &&
        lookUp(handle, "dbus_message_iter_get_basic", d.iterBasic) &&
        lookUp(handle, "dbus_message_iter_next", d.iterNext) &&
        lookUp(handle, "dbus_message_is_signal", d.isSignal) &&
        lookUp(handle, "dbus_connection_get_unix_fd", d.unixFd) &&
        lookUp(handle, "dbus_connection_read_write", d.readWrite) &&
        lookUp(handle, "dbus_connection_pop_message", d.popMessage) &&
        lookUp(handle, "dbus_connection_get_is_connected", d.isConnected) &&
        lookUp(handle, "dbus_connection_close", d.close) &&
        lookUp(handle, "dbus_connection_unref", d.connectionUnref);
    return complete ? &d : nullptr;
  }();
  return loaded;
}

// A boolean inside a variant, where the iterator stands.
std::optional<bool> variantBool(const Library& d, DBusMessageIter* at) {
  if (d.iterType(at) != DBUS_TYPE_VARIANT) return std::nullopt;
  DBusMessageIter inner;
  d.iterRecurse(at, &inner);
  if (d.iterType(&inner) != DBUS_TYPE_BOOLEAN) return std::nullopt;
  dbus_bool_t value = FALSE;
  d.iterBasic(&inner, &value);
  return value != FALSE;
}

// The property among the changed ones of a PropertiesChanged signal of the status.
std::optional<bool> changedValue(const Library& d, DBusMessage* signal) {
  DBusMessageIter args;
  if (!d.iterInit(signal, &args) || d.iterType(&args) != DBUS_TYPE_STRING) return std::nullopt;
  const char* interface = nullptr;
  d.iterBasic(&args, &interface);
  if (interface == nullptr || std::strcmp(interface, kStatus) != 0) return std::nullopt;
  if (!d.iterNext(&args) || d.iterType(&args) != DBUS_TYPE_ARRAY) return std::nullopt;
  DBusMessageIter entries;
  d.iterRecurse(&args, &entries);
  while (d.iterType(&entries) == DBUS_TYPE_DICT_ENTRY) {
    DBusMessageIter entry;
    d.iterRecurse(&entries, &entry);
    const char* name = nullptr;
    if (d.iterType(&entry) == DBUS_TYPE_STRING) d.iterBasic(&entry, &name);
    if (name != nullptr && std::strcmp(name, kProperty) == 0 && d.iterNext(&entry)) {
      return variantBool(d, &entry);
    }
    d.iterNext(&entries);
  }
  return std::nullopt;
}

}  // namespace

// What the watch's thread and the program's share; the thread holds it, so a bus that stops
// answering at the end keeps it alive for the thread left waiting.
struct ScreenReaderWatch::Bus {
  explicit Bus(std::function<void(bool)> report) : changed(std::move(report)) {}

  std::function<void(bool)> changed;
  std::mutex mutex;
  std::condition_variable ended;
  bool stopped = false;
  bool finished = false;

  void tell(bool on) {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!stopped) changed(on);
  }

  void run(int wake);

 private:
  void watch(const Library& d, DBusConnection* connection, int wake);
};

namespace {

// The screen reader's state as the accessibility bus has it now (starting the bus if need be).
std::optional<bool> askScreenReader(const Library& d, DBusConnection* connection) {
  DBusMessage* get = d.newMethodCall(kBusName, kBusPath, kProperties, "Get");
  if (get == nullptr) return std::nullopt;
  const char* interface = kStatus;
  const char* property = kProperty;
  d.appendArgs(get, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
  DBusError error;
  d.errorInit(&error);
  DBusMessage* reply = d.call(connection, get, kAnswerWithinMs, &error);
  d.unref(get);
  d.errorFree(&error);
  if (reply == nullptr) return std::nullopt;
  DBusMessageIter args;
  std::optional<bool> value;
  if (d.iterInit(reply, &args)) value = variantBool(d, &args);
  d.unref(reply);
  return value;
}

}  // namespace

void ScreenReaderWatch::Bus::watch(const Library& d, DBusConnection* connection, int wake) {
  int fd = -1;
  if (!d.unixFd(connection, &fd)) return;
  for (;;) {
    while (DBusMessage* message = d.popMessage(connection)) {
      if (d.isSignal(message, kProperties, "PropertiesChanged")) {
        if (const std::optional<bool> on = changedValue(d, message)) tell(*on);
      }
      d.unref(message);
    }
    if (!d.isConnected(connection)) return;
    pollfd waits[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    if (poll(waits, 2, -1) < 0 && errno != EINTR) return;
    if (waits[1].revents != 0) return;
    if (!d.readWrite(connection, 0)) return;
  }
}

namespace {

// A session bus to ask: one named in the environment, or the user's own where it lives. Without
// either, libdbus would start a bus of its own for the display, where no screen reader listens.
bool sessionBusRuns() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    return true;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && *runtime != '\0' &&
         access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

}  // namespace

void ScreenReaderWatch::Bus::run(int wake) {
  const Library* d = sessionBusRuns() ? library() : nullptr;
  if (d != nullptr) {
    DBusError error;
    d->errorInit(&error);
    DBusConnection* connection = d->busGetPrivate(DBUS_BUS_SESSION, &error);
    d->errorFree(&error);
    if (connection != nullptr) {
      d->setExitOnDisconnect(connection, FALSE);
      // Watched before it is asked, so no change between the two is missed.
      d->errorInit(&error);
      d->addMatch(connection,
                  "type='signal',interface='org.freedesktop.DBus.Properties',"
                  "member='PropertiesChanged',path='/org/a11y/bus',arg0='org.a11y.Status'",
                  &error);
      d->errorFree(&error);
      if (const std::optional<bool> on = askScreenReader(*d, connection)) tell(*on);
      watch(*d, connection, wake);
      d->close(connection);
      d->connectionUnref(connection);
    }
  }
  const std::lock_guard<std::mutex> lock(mutex);
  finished = true;
  ended.notify_all();
}

ScreenReaderWatch::ScreenReaderWatch(std::function<void(bool on)> changed)
    : bus_(std::make_shared<Bus>(std::move(changed))) {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  wakeRead_ = ends[0];
  wake_ = ends[1];
  const SignalsKeptFromNewThreads held;
  thread_ = std::thread([bus = bus_, read = ends[0]] { bus->run(read); });
}

ScreenReaderWatch::~ScreenReaderWatch() {
  if (wake_ < 0) return;
  {
    std::unique_lock<std::mutex> lock(bus_->mutex);
    bus_->stopped = true;
  }
  const char end = 0;
  [[maybe_unused]] const ssize_t written = write(wake_, &end, 1);
  std::unique_lock<std::mutex> lock(bus_->mutex);
  const bool finished = bus_->ended.wait_for(lock, kEndAtMost, [&] { return bus_->finished; });
  lock.unlock();
  // The thread's end of the pipe stays open while it may still wait on it, so the word to end
  // never meets a pipe without a reader.
  if (finished) {
    thread_.join();
    close(wakeRead_);
  } else {
    thread_.detach();
  }
  close(wake_);
}

}  // namespace qa::speech
