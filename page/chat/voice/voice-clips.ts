// Finished voice clips as a message carries them: the first is the message's
// voice note, the others are audio files after the attached files.
import { audioExtension, type OutgoingContent } from "../api/message-forms";

export interface VoiceClip {
  blob: Blob;
  url: string;
  seconds: number;
}

/** Adds the clips to what the composer sends; an empty recording is never sent. */
export function withClips(content: OutgoingContent | null, clips: readonly VoiceClip[]): OutgoingContent | null {
  const usable = clips.filter((clip) => clip.blob.size > 0);
  if (usable.length === 0) return content;
  const [first, ...rest] = usable;
  const extra = rest.map((clip, index) => new File([clip.blob], `audio-${index + 2}.${audioExtension(clip.blob.type)}`, { type: clip.blob.type || "audio/webm" }));
  const base = content ?? { mentions: [] };
  return {
    ...base,
    ...(extra.length > 0 ? { medias: [...(base.medias ?? []), ...extra] } : {}),
    audio: first!.blob,
    audio_duration: Math.max(1, first!.seconds),
  };
}
