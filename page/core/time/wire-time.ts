// Service stamps are moments in UTC: "yyyy-MM-dd HH:mm:ss", or ISO 8601 from some routes
// (with "Z", an offset, or microseconds). They are read once here and shown in the person's zone.
import { TZDate } from "@date-fns/tz";
import { format, type Locale } from "date-fns";

const WIRE = /^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?(Z|[+-]\d{2}:?\d{2})?$/;

/** The moment of a service stamp; none when it is empty or unreadable. A stamp without a zone is UTC. */
export function parseWireTime(text: string | null | undefined): Date | null {
  if (!text) return null;
  const match = WIRE.exec(text.trim());
  if (!match) return null;
  const [, y, mo, d, h, mi, s = "0", fraction = "", zone = "Z"] = match;
  const ms = Number(fraction.slice(0, 3).padEnd(3, "0"));
  const utc = Date.UTC(Number(y), Number(mo) - 1, Number(d), Number(h), Number(mi), Number(s), ms);
  const offset = zone === "Z" ? 0 : (zone.startsWith("-") ? -1 : 1) * (Number(zone.slice(1, 3)) * 60 + Number(zone.slice(-2)));
  const date = new Date(utc - offset * 60_000);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** A moment in the wire form the service stores: "yyyy-MM-dd HH:mm:ss" in UTC. */
export const toWireTime = (date: Date): string => date.toISOString().slice(0, 19).replace("T", " ");

let personZone: string | undefined;

function knownZone(zone: string): boolean {
  try {
    new Intl.DateTimeFormat("en-US", { timeZone: zone });
    return true;
  } catch {
    return false;
  }
}

/** The signed-in person's zone preference; none (or an unknown zone) shows the browser's. */
export function setDisplayZone(zone: string | null | undefined): void {
  personZone = zone && knownZone(zone) ? zone : undefined;
}

// Reading the browser's zone makes a formatter: a board drawing hundreds of dates reads it once per task.
let browserZone: string | undefined;

function currentBrowserZone(): string {
  if (browserZone === undefined) {
    browserZone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    queueMicrotask(() => {
      browserZone = undefined;
    });
  }
  return browserZone;
}

/** The zone moments are shown in. */
export function displayZone(): string {
  return personZone ?? currentBrowserZone();
}

/** The moment as a date whose calendar fields are those of the display zone (for date-fns). */
export const inDisplayZone = (date: Date | number): Date => new TZDate(typeof date === "number" ? date : date.getTime(), displayZone());

/** A service stamp shown in the display zone with a date-fns pattern; empty when unreadable. */
export function formatWireTime(text: string | null | undefined, pattern = "dd/MM/yyyy HH:mm", locale?: Locale): string {
  const date = parseWireTime(text);
  return date ? format(inDisplayZone(date), pattern, locale ? { locale } : undefined) : "";
}
