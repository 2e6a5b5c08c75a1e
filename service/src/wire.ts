import { badRequest } from "./errors.js";

export type WireObject = Record<string, unknown>;

/** A request body or query as a plain object; anything else is refused. */
export function asObject(value: unknown): WireObject {
  if (value === undefined || value === null) return {};
  if (typeof value !== "object" || Array.isArray(value)) throw badRequest("Corpo da requisição inválido.");
  return value as WireObject;
}

/** The trimmed text under `key`, or undefined when absent or not text. */
export function optText(o: WireObject, key: string): string | undefined {
  const v = o[key];
  if (typeof v === "string") return v.trim();
  if (typeof v === "number" && Number.isFinite(v)) return String(v);
  return undefined;
}

/** The untrimmed text under `key` (passwords keep their spaces). */
export function rawText(o: WireObject, key: string): string | undefined {
  const v = o[key];
  return typeof v === "string" ? v : undefined;
}

export function optInt(o: WireObject, key: string): number | undefined {
  const v = o[key];
  const n = typeof v === "number" ? v : typeof v === "string" && v.trim() !== "" ? Number(v) : NaN;
  return Number.isInteger(n) ? n : undefined;
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
export function isEmail(text: string): boolean {
  return text.length <= 254 && EMAIL.test(text);
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;
export function isUuid(text: string): boolean {
  return UUID.test(text);
}

const E164 = /^\+[1-9]\d{1,14}$/;
export function isE164(text: string): boolean {
  return E164.test(text);
}

export function normalizeEmail(text: string): string {
  return text.trim().toLowerCase();
}
