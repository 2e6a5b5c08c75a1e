import { useCallback, useEffect, useRef, useState } from "react";

/** The recording formats WhatsApp plays, in order of preference, with their file extensions. */
const FORMATS: ReadonlyArray<[string, string]> = [
  ["audio/ogg;codecs=opus", "ogg"],
  ["audio/webm;codecs=opus", "webm"],
  ["audio/mp4", "m4a"],
];

/** The first format the platform records, else its default under "webm". */
export function pickVoiceFormat(supports: (mime: string) => boolean): { mimeType: string | null; extension: string } {
  const found = FORMATS.find(([mime]) => supports(mime));
  return found ? { mimeType: found[0], extension: found[1] } : { mimeType: null, extension: "webm" };
}

/** The recorded pieces as one file named after the moment it was made. */
export function voiceFile(chunks: Blob[], mimeType: string, extension: string, now = Date.now()): File {
  const type = mimeType.split(";")[0]!.trim();
  return new File(chunks, `audio-${now}.${extension}`, { type });
}

interface Options {
  enabled: boolean;
  onComplete: (file: File) => void;
}

/**
 * A voice note from the microphone: pieces every 100 ms, one file on stop.
 * A refusal or failure leaves things as they were; the microphone is let go
 * on stop, on cancel and when the composer goes away.
 */
export function useVoiceRecorder({ enabled, onComplete }: Options) {
  const [isRecording, setIsRecording] = useState(false);
  const [seconds, setSeconds] = useState(0);
  const recorder = useRef<MediaRecorder | null>(null);
  const stream = useRef<MediaStream | null>(null);
  const chunks = useRef<Blob[]>([]);
  const timer = useRef<ReturnType<typeof setInterval> | null>(null);
  const completed = useRef(onComplete);
  useEffect(() => {
    completed.current = onComplete;
  });

  const release = useCallback(() => {
    if (timer.current) clearInterval(timer.current);
    timer.current = null;
    stream.current?.getTracks().forEach((track) => track.stop());
    stream.current = null;
    recorder.current = null;
    setIsRecording(false);
    setSeconds(0);
  }, []);

  const startRecording = useCallback(async () => {
    if (!enabled || recorder.current || !navigator.mediaDevices?.getUserMedia || typeof MediaRecorder === "undefined") return;
    let input: MediaStream;
    try {
      input = await navigator.mediaDevices.getUserMedia({ audio: true });
    } catch {
      return;
    }
    try {
      const format = pickVoiceFormat((mime) => MediaRecorder.isTypeSupported(mime));
      const next = format.mimeType ? new MediaRecorder(input, { mimeType: format.mimeType }) : new MediaRecorder(input);
      const mimeType = format.mimeType ?? (next.mimeType || "audio/webm");
      chunks.current = [];
      next.ondataavailable = (event) => {
        if (event.data.size > 0) chunks.current.push(event.data);
      };
      next.onstop = () => {
        const pieces = chunks.current;
        chunks.current = [];
        const keep = pieces.length > 0;
        release();
        if (keep) completed.current(voiceFile(pieces, mimeType, format.extension));
      };
      stream.current = input;
      recorder.current = next;
      next.start(100);
      setIsRecording(true);
      timer.current = setInterval(() => setSeconds((now) => now + 1), 1000);
    } catch {
      input.getTracks().forEach((track) => track.stop());
      release();
    }
  }, [enabled, release]);

  const stopRecording = useCallback(() => {
    const active = recorder.current;
    if (!active || active.state === "inactive") return release();
    active.requestData();
    active.stop();
  }, [release]);

  const cancelRecording = useCallback(() => {
    const active = recorder.current;
    chunks.current = [];
    if (active && active.state !== "inactive") {
      active.onstop = null;
      active.stop();
    }
    release();
  }, [release]);

  useEffect(() => cancelRecording, [cancelRecording]);

  return { isRecording, seconds, startRecording, stopRecording, cancelRecording };
}
