//# allFunctionsCalledOnLoad
// The browser compiles every function of the script that starts with this line while it loads
// it, away from the page's own work, rather than each on its first call: nearly all of them run
// before the first picture. It starts the page's script and the program's.
