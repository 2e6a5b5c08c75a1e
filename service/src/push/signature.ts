import { hmacSha256Hex, safeEqual } from "../crypto.js";

/** "key:signature" as the Pusher protocol authorises a private or presence subscription. */
export function signChannel(key: string, secret: string, socketId: string, channel: string, channelData?: string): string {
  const text = channelData === undefined ? `${socketId}:${channel}` : `${socketId}:${channel}:${channelData}`;
  return `${key}:${hmacSha256Hex(secret, text)}`;
}

export function verifyChannelAuth(
  key: string,
  secret: string,
  socketId: string,
  channel: string,
  auth: unknown,
  channelData?: string,
): boolean {
  if (typeof auth !== "string") return false;
  return safeEqual(auth, signChannel(key, secret, socketId, channel, channelData));
}
