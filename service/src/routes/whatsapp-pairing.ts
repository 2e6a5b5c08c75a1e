import { randomBytes } from "node:crypto";
import type { FastifyInstance } from "fastify";
import QRCode from "qrcode";
import { pairNumber } from "../models/whatsapp-settings.js";
import { numberById, setNumberStatus, type WpNumberRow } from "../models/whatsapp.js";

/**
 * The gateway's pairing sessions, played by the stand-in: a number waiting to
 * be paired shows a new QR code on each request; a session the user only
 * paused (disconnected) comes back on reconnect, one the phone dropped must be
 * paired again.
 */
interface Sessions {
  /** Numbers whose session the phone ended: reconnecting needs a QR code. */
  lost: Set<number>;
}

// Keyed by the shared services, which every plugin scope of one server sees alike.
const sessions = new WeakMap<object, Sessions>();
function sessionsOf(app: FastifyInstance): Sessions {
  let state = sessions.get(app.services);
  if (!state) sessions.set(app.services, (state = { lost: new Set() }));
  return state;
}

export const clearPairingSessions = (app: FastifyInstance): void => void sessions.delete(app.services);

/** A fresh QR code for the number, as a PNG data address. */
export async function qrCodeOf(number: WpNumberRow): Promise<{ qr_code: string | null; status: string }> {
  if (number.status === "connected") return { qr_code: null, status: "connected" };
  const payload = `vorn-pair:${number.id}:${randomBytes(12).toString("base64url")}`;
  return { qr_code: await QRCode.toDataURL(payload, { type: "image/png", margin: 1, width: 256 }), status: "qr" };
}

/** Restores a session that is not lost; the answer's status is "connected", or "qr" when it must be paired again. */
export function reconnect(app: FastifyInstance, number: WpNumberRow): "connected" | "qr" {
  const state = sessionsOf(app);
  if (number.status === "connected") return "connected";
  if (!number.phone_number || state.lost.has(number.id)) return "qr";
  setNumberStatus(app.services.db, number.id, "connected");
  announceNumber(app, numberById(app.services.db, number.id)!, "wp.number.connected");
  return "connected";
}

export function disconnect(app: FastifyInstance, number: WpNumberRow): void {
  setNumberStatus(app.services.db, number.id, "disconnected");
  announceNumber(app, { ...number, status: "disconnected" }, "wp.number.disconnected");
}

/** The phone scanned the code: the number is connected and its phone known. */
export function pair(app: FastifyInstance, number: WpNumberRow, phone: string): void {
  sessionsOf(app).lost.delete(number.id);
  pairNumber(app.services.db, number.id, phone);
  announceNumber(app, numberById(app.services.db, number.id)!, "wp.number.connected");
}

/** The phone unlinked the device: the session is gone. */
export function drop(app: FastifyInstance, number: WpNumberRow): void {
  sessionsOf(app).lost.add(number.id);
  disconnect(app, number);
}

/** The company's members see the numbers (GET /wp/numbers), so the company channel may carry them. */
function announceNumber(app: FastifyInstance, number: WpNumberRow, event: "wp.number.connected" | "wp.number.disconnected") {
  app.services.trigger(app.services.channels.enterprise(number.enterprise_id), event, {
    number: { id: number.id, status: number.status, phone_number: number.phone_number, environment_id: number.environment_id },
  });
}
