import { useCallback, useEffect, useRef, useState } from "react";
import { LEVEL_INTERVAL_MS, levelOf, pushLevel, restingLevels } from "./level-meter";
import { AudioRecordingError, recordingErrorFrom } from "./recording-error";

export interface Recording {
  blob: Blob;
  url: string;
  seconds: number;
}

interface Meter {
  context: AudioContext;
  frame: number;
}

/** Records voice clips from the microphone in one piece, with a live level meter and a seconds counter. */
export function useChatVoiceRecorder() {
  const [isRecording, setIsRecording] = useState(false);
  const [recordingDuration, setRecordingDuration] = useState(0);
  const [audioLevels, setAudioLevels] = useState<number[]>(restingLevels);
  const recorder = useRef<MediaRecorder | null>(null);
  const stream = useRef<MediaStream | null>(null);
  const chunks = useRef<Blob[]>([]);
  const seconds = useRef(0);
  const timer = useRef<ReturnType<typeof setInterval> | null>(null);
  const meter = useRef<Meter | null>(null);

  const stopTimer = () => {
    if (timer.current) clearInterval(timer.current);
    timer.current = null;
  };
  const stopMeter = () => {
    if (!meter.current) return;
    cancelAnimationFrame(meter.current.frame);
    void meter.current.context.close().catch(() => undefined);
    meter.current = null;
  };
  const release = () => {
    stream.current?.getTracks().forEach((track) => track.stop());
    stream.current = null;
  };

  const startMeter = (source: MediaStream) => {
    try {
      const context = new AudioContext();
      const analyser = context.createAnalyser();
      analyser.fftSize = 64;
      analyser.smoothingTimeConstant = 0.4;
      context.createMediaStreamSource(source).connect(analyser);
      const bins = new Uint8Array(analyser.frequencyBinCount);
      let last = 0;
      const tick = (now: number) => {
        if (now - last >= LEVEL_INTERVAL_MS) {
          last = now;
          analyser.getByteFrequencyData(bins);
          const level = levelOf(bins);
          setAudioLevels((levels) => pushLevel(levels, level));
        }
        if (meter.current) meter.current.frame = requestAnimationFrame(tick);
      };
      meter.current = { context, frame: requestAnimationFrame(tick) };
    } catch (error) {
      console.warn("Could not start Web Audio visualizer:", error);
    }
  };

  const startRecording = useCallback(async () => {
    if (!navigator.mediaDevices?.getUserMedia) throw new AudioRecordingError("insecure_context");
    let input: MediaStream;
    try {
      input = await navigator.mediaDevices.getUserMedia({ audio: true, video: false });
    } catch (failure) {
      throw recordingErrorFrom(failure);
    }
    try {
      const next = MediaRecorder.isTypeSupported("audio/webm") ? new MediaRecorder(input, { mimeType: "audio/webm" }) : new MediaRecorder(input);
      stream.current = input;
      recorder.current = next;
      chunks.current = [];
      seconds.current = 0;
      setRecordingDuration(0);
      setAudioLevels(restingLevels());
      startMeter(input);
      next.ondataavailable = (event) => {
        if (event.data.size > 0) chunks.current.push(event.data);
      };
      // One piece, no time slices: the file gets a proper header.
      next.start();
      setIsRecording(true);
      timer.current = setInterval(() => {
        seconds.current += 1;
        setRecordingDuration(seconds.current);
      }, 1_000);
    } catch (failure) {
      input.getTracks().forEach((track) => track.stop());
      throw recordingErrorFrom(failure);
    }
  }, []);

  const stopRecording = useCallback(
    () =>
      new Promise<Recording | null>((resolve, reject) => {
        const active = recorder.current;
        if (!active || active.state === "inactive") return resolve(null);
        const taken = seconds.current;
        stopTimer();
        setIsRecording(false);
        active.onstop = () => {
          // The recorder's own type: an mp4 clip called webm would not play.
          const blob = new Blob(chunks.current, { type: active.mimeType || "audio/webm" });
          release();
          stopMeter();
          recorder.current = null;
          resolve({ blob, url: URL.createObjectURL(blob), seconds: taken });
        };
        active.onerror = () => reject(new Error("recorder failed"));
        active.stop();
      }),
    [],
  );

  const discardRecording = useCallback(() => {
    stopTimer();
    stopMeter();
    const active = recorder.current;
    recorder.current = null;
    if (active && active.state !== "inactive") {
      active.onstop = null;
      active.stop();
    }
    release();
    chunks.current = [];
    seconds.current = 0;
    setAudioLevels(restingLevels());
    setIsRecording(false);
    setRecordingDuration(0);
  }, []);

  // Leaving the composer lets go of the microphone.
  useEffect(() => discardRecording, [discardRecording]);

  return { isRecording, recordingDuration, audioLevels, startRecording, stopRecording, discardRecording };
}
