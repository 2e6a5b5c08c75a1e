import type { FastifyInstance } from "fastify";

// Keyed by the shared services, which every plugin scope of one server sees alike.
import { HttpError } from "../errors.js";

/**
 * The stand-in's side of the WhatsApp gateway: a test can make the next sends
 * fail the way the gateway fails, to exercise the page's manual retry.
 */
const failures = new WeakMap<object, { left: number; message: string }>();

export function failNextSends(app: FastifyInstance, count: number, message: string): void {
  failures.set(app.services, { left: count, message });
}

export function clearSendFailures(app: FastifyInstance): void {
  failures.delete(app.services);
}

/** Throws the gateway's refusal while a test asked for failures. */
export function gatewaySend(app: FastifyInstance): void {
  const failure = failures.get(app.services);
  if (!failure || failure.left <= 0) return;
  failure.left -= 1;
  throw new HttpError(502, failure.message);
}

/** What the gateway accepts per kind of file. */
export const MEDIA_LIMITS: Record<string, number> = {
  image: 5 * 1024 * 1024,
  video: 16 * 1024 * 1024,
  audio: 16 * 1024 * 1024,
  document: 100 * 1024 * 1024,
};

export const VIDEO_TOO_LARGE = "Vídeo acima de 16 MB não é suportado pelo WhatsApp.";

export function tooLargeMessage(type: string): string {
  if (type === "video") return VIDEO_TOO_LARGE;
  return `Arquivo acima de ${Math.round(MEDIA_LIMITS[type]! / 1024 / 1024)} MB não é suportado pelo WhatsApp.`;
}
