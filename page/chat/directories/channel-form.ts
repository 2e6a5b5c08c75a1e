import { avatarPalette } from "../../core/components/avatar-palette";

export const CHANNEL_NAME_MAX = 30;

/** Typed text cut to the name's limit. */
export const cutChannelName = (typed: string) => typed.slice(0, CHANNEL_NAME_MAX);

/** The name can be sent: 1 to 30 characters once trimmed. */
export const isSendableName = (name: string) => name.trim().length >= 1 && name.trim().length <= CHANNEL_NAME_MAX;

/** A light accent of a random palette entry, drawn once per form; the channel is sent with it as its colour. */
export const randomChannelColor = (random: () => number = Math.random) => avatarPalette[Math.floor(random() * avatarPalette.length)]!.light.accent;

/** What the new channel is sent with: only a private channel carries members. */
export function channelRequest(form: { name: string; visibility: "public" | "private"; color: string; image: File | null; members: ReadonlySet<number> }) {
  return {
    name: form.name.trim(),
    visibility: form.visibility,
    color: form.color,
    image: form.image,
    ...(form.visibility === "private" ? { members: [...form.members] } : {}),
  };
}
