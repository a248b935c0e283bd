// The page's side of the web front end (host/web/web_host.cpp): the console
// panel, the canvas, keys and pointer, and the sound output that sets the
// machine's pace. It only reaches files of its own folder.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const screenText = document.getElementById('console');
  const canvas = document.getElementById('picture');
  const picture = canvas.getContext('2d');
  const image = picture.createImageData(320, 200);
  const again = document.getElementById('again');

  const OutputRateHz = 48000;
  // The machine renders at most this far ahead of what the output has played.
  const LeadFrames = 2048;
  const BlockFrames = 1024;

  // What happened when, for tests and benchmarks.
  const events = [];
  const note = (what, detail) => events.push({ time: performance.now(), what, detail });

  // Sound the machine rendered, as interleaved 16-bit stereo, until played.
  // Played means taken by the audio output; until the browser lets audio
  // start, the wall clock plays it into nothing; a test plays it by pull().
  const sound = {
    chunks: [],
    offset: 0, // frames of chunks[0] already played
    queued: 0,
    waiting: null, // the foreground's wait for room
    output: null,
    manual: params.get('clock') === 'manual',
    wallTime: performance.now(),
    wallTimer: 0,

    queue(stereo) {
      this.chunks.push(stereo.slice());
      this.queued += stereo.length / 2;
    },
    hasRoom() {
      this.followWallClock();
      return this.queued < LeadFrames;
    },
    room() {
      return new Promise((resolve) => {
        this.waiting = resolve;
        this.scheduleWallClock();
      });
    },
    wake() {
      if (!this.waiting || this.queued >= LeadFrames) return;
      const resolve = this.waiting;
      this.waiting = null;
      resolve();
    },
    // Plays up to `count` frames into the channels (or nowhere); silence
    // after the queue. Returns the frames that were there.
    take(count, left, right) {
      let done = 0;
      while (done < count && this.chunks.length) {
        const chunk = this.chunks[0];
        const n = Math.min(chunk.length / 2 - this.offset, count - done);
        if (left) {
          for (let i = 0, at = this.offset * 2; i < n; ++i, at += 2) {
            left[done + i] = chunk[at] / 32768;
            right[done + i] = chunk[at + 1] / 32768;
          }
        }
        done += n;
        this.offset += n;
        if (this.offset * 2 === chunk.length) {
          this.chunks.shift();
          this.offset = 0;
        }
      }
      if (left) {
        left.fill(0, done);
        right.fill(0, done);
      }
      this.queued -= done;
      this.wake();
      return done;
    },
    running() {
      return this.output !== null && this.output.state === 'running';
    },
    followWallClock() {
      const now = performance.now();
      if (this.manual || this.running()) {
        this.wallTime = now;
        return;
      }
      const frames = Math.floor(((now - this.wallTime) * OutputRateHz) / 1000);
      this.wallTime += (frames * 1000) / OutputRateHz;
      this.take(frames);
    },
    scheduleWallClock() {
      if (this.manual || this.running() || this.wallTimer) return;
      const ms = Math.max(1, ((this.queued - LeadFrames + 1) * 1000) / OutputRateHz);
      this.wallTimer = setTimeout(() => {
        this.wallTimer = 0;
        this.followWallClock();
        if (this.waiting) this.scheduleWallClock();
      }, ms);
    },
    // Browsers let audio start at a user's key or click.
    startOutput() {
      if (this.output || this.manual) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.output = new Context({ sampleRate: OutputRateHz });
      const node = this.output.createScriptProcessor(BlockFrames, 1, 2);
      node.onaudioprocess = (event) => {
        const block = event.outputBuffer;
        this.take(block.length, block.getChannelData(0), block.getChannelData(1));
      };
      node.connect(this.output.destination);
      this.output.resume();
    },
  };

  const keys = [];
  let keyWaiting = null;
  function keyCode(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return null;
    if (event.key.length === 1) {
      const code = event.key.charCodeAt(0);
      return code < 0x80 ? code : null;
    }
    return { Enter: 0x0d, Escape: 0x1b, Backspace: 0x08 }[event.key] ?? null;
  }
  function press(code) {
    sound.startOutput();
    if (keyWaiting) {
      const resolve = keyWaiting;
      keyWaiting = null;
      note('key', code);
      resolve(code);
    } else {
      keys.push(code);
    }
  }
  document.addEventListener('keydown', (event) => {
    sound.startOutput();
    const code = keyCode(event);
    if (code === null) return;
    // Taken here, a key types nothing into the key field below.
    event.preventDefault();
    press(code);
  });
  // A touch screen shows its keyboard only for a text field: a tap on the
  // console focuses one, and what is typed there goes to the program.
  const keyField = document.getElementById('keys');
  screenText.addEventListener('click', () => keyField.focus());
  keyField.addEventListener('input', () => {
    for (const character of keyField.value) {
      const code = character.charCodeAt(0);
      if (code < 0x80) press(code);
    }
    keyField.value = '';
  });
  function nextKey() {
    if (keys.length) {
      note('key', keys[0]);
      return Promise.resolve(keys.shift());
    }
    return new Promise((resolve) => (keyWaiting = resolve));
  }

  // Pointer states [x, y, box width, box height, buttons] in device pixels
  // against the canvas's box. The browser's button bits are the driver's:
  // 1 left, 2 right, 4 middle; a touch is the left button.
  const pointerStates = [];
  function onPointer(event) {
    sound.startOutput();
    if (canvas.hidden) return;
    const box = canvas.getBoundingClientRect();
    const scale = window.devicePixelRatio || 1;
    const state = [
      Math.floor((event.clientX - box.left) * scale),
      Math.floor((event.clientY - box.top) * scale),
      Math.round(box.width * scale),
      Math.round(box.height * scale),
      event.buttons & 7,
    ];
    const last = pointerStates[pointerStates.length - 1];
    if (last && last[4] === state[4]) pointerStates[pointerStates.length - 1] = state;
    else pointerStates.push(state);
  }
  for (const type of ['pointermove', 'pointerdown', 'pointerup', 'pointercancel'])
    window.addEventListener(type, onPointer);
  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  let shownFrame = 0;
  let drawnSinceModeSet = false;
  const page = {
    sound,
    nextKey,
    takePointer: () => pointerStates.shift() || null,
    showText(text) {
      screenText.textContent = text;
      note('text', text);
    },
    showMode(mode) {
      canvas.hidden = mode !== 0x13;
      screenText.hidden = mode === 0x13;
      drawnSinceModeSet = false;
      note('mode', mode);
    },
    draw(rgba) {
      image.data.set(rgba);
      picture.putImageData(image, 0, 0);
    },
    showFrame(frame) {
      shownFrame = frame;
      if (!drawnSinceModeSet) note('first frame', frame);
      drawnSinceModeSet = true;
    },
    ended() {
      again.hidden = false;
      note('ended');
    },
  };

  document.getElementById('fullscreen').addEventListener('click', () => {
    document.getElementById('machine').requestFullscreen?.();
  });
  again.addEventListener('click', () => location.reload());

  // The URL's parameters are the host options: machine=KEY=VALUE,...
  window.Module = {
    arguments: params.has('machine') ? ['--machine', params.get('machine')] : [],
    page,
    print: (text) => console.log(text),
    // The programs' complaints end the run; they show where DOS would.
    printErr(text) {
      console.warn(text);
      screenText.textContent += text + '\n';
      again.hidden = false;
    },
  };

  // The URL's build=mixing runs the mixing build; the GUS build is the default.
  const program = document.createElement('script');
  program.src = params.get('build') === 'mixing' ? 'magreader.js' : 'magreader-gus.js';
  document.body.appendChild(program);

  // For tests and benchmarks: the frame the canvas shows, the page's events,
  // and, with clock=manual, the sound output played by hand.
  window.magazine = {
    events,
    shownFrame: () => shownFrame,
    pull(frames) {
      const left = new Float32Array(frames);
      const right = new Float32Array(frames);
      const got = sound.take(frames, left, right);
      return { got, left: Array.from(left), right: Array.from(right) };
    },
  };
})();
