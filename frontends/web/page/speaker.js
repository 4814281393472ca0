'use strict';
// The speaker: square waves through Web Audio, one after another.

algebraPage.speaker = (() => {
  const kToneVolume = 0.08;

  // Browsers let a page sound only after a gesture: tones asked for before the first key wait
  // here and play, in order, once the learner has pressed one.
  const speaker = {context: null, output: null, pending: [], queueEnd: 0, log: []};

  function scheduleTone(hz, seconds) {
    const context = speaker.context;
    const start = Math.max(context.currentTime, speaker.queueEnd);
    speaker.queueEnd = start + seconds;
    speaker.log.push({hz, seconds, start});
    if (!(hz > 0) || !(seconds > 0)) return;
    const oscillator = context.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    oscillator.connect(speaker.output);
    oscillator.start(start);
    oscillator.stop(start + seconds);
  }

  // Called on every key and tap: the first one lets the page sound.
  function enable() {
    if (speaker.context) {
      if (speaker.context.state === 'suspended') speaker.context.resume();
      return;
    }
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    speaker.context = new AudioContextClass();
    speaker.output = speaker.context.createGain();
    speaker.output.gain.value = kToneVolume;
    speaker.output.connect(speaker.context.destination);
    speaker.context.resume();
    for (const t of speaker.pending.splice(0)) scheduleTone(t.hz, t.seconds);
  }

  // Queues a tone behind the ones still sounding.
  function tone(hz, seconds) {
    if (speaker.context) {
      scheduleTone(hz, seconds);
    } else {
      speaker.pending.push({hz, seconds});
    }
  }

  return {
    enable,
    tone,
    // Every tone scheduled so far, with its start on the audio clock.
    log: () => speaker.log.map((t) => ({...t})),
    pending: () => speaker.pending.length,
    state: () => (speaker.context ? speaker.context.state : 'off'),
  };
})();
