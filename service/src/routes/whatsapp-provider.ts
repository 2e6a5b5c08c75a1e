import type { FastifyInstance } from "fastify";

// Keyed by the shared services, which every plugin scope of one server sees alike.
import { HttpError } from "../errors.js";
import { numberById } from "../models/whatsapp.js";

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

export const DISCONNECTED = "Número desconectado. Reconecte para enviar agora.";

/** Throws the gateway's refusal: a number that is not paired sends nothing, and a test may ask for failures. */
export function gatewaySend(app: FastifyInstance, numberId: number): void {
  const number = numberById(app.services.db, numberId);
  if (number?.status !== "connected") throw new HttpError(409, DISCONNECTED, { errors: { requires_reconnect: true } });
  const failure = failures.get(app.services);
  if (!failure || failure.left <= 0) return;
  failure.left -= 1;
  throw new HttpError(502, failure.message);
}
