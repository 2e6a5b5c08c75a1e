export const DEFAULT_TIMEZONE = "America/Sao_Paulo";

const FALLBACK_ZONES = [
  "America/Sao_Paulo",
  "America/New_York",
  "America/Los_Angeles",
  "Europe/London",
  "Europe/Lisbon",
  "Europe/Paris",
  "Asia/Tokyo",
  "Australia/Sydney",
  "UTC",
];

export interface TimezoneEntry {
  id: string;
  label: string;
  region: string;
  offset: string;
  offsetMinutes: number;
  search: string;
}

/** "GMT-3" gives -180, "GMT+5:30" gives 330; a name without a number gives 0. */
export function offsetMinutesFromName(name: string): number {
  const match = /([+-])(\d{1,2})(?::?(\d{2}))?/.exec(name);
  if (!match) return 0;
  const minutes = Number(match[2]) * 60 + Number(match[3] ?? 0);
  return match[1] === "-" ? -minutes : minutes;
}

export function formatOffset(minutes: number): string {
  const sign = minutes < 0 ? "-" : "+";
  const absolute = Math.abs(minutes);
  const hours = String(Math.floor(absolute / 60)).padStart(2, "0");
  const rest = String(absolute % 60).padStart(2, "0");
  return `UTC${sign}${hours}:${rest}`;
}

function zoneOffsetMinutes(id: string, at: Date): number {
  try {
    const parts = new Intl.DateTimeFormat("en-US", { timeZone: id, timeZoneName: "shortOffset" }).formatToParts(at);
    return offsetMinutesFromName(parts.find((part) => part.type === "timeZoneName")?.value ?? "");
  } catch {
    return 0;
  }
}

function supportedZones(): string[] {
  const intl = Intl as typeof Intl & { supportedValuesOf?: (key: string) => string[] };
  try {
    const zones = intl.supportedValuesOf?.("timeZone");
    if (zones && zones.length > 0) return zones;
  } catch {
    // Older engines have no list; the short one stands in.
  }
  return FALLBACK_ZONES;
}

export function buildTimezoneList(ids: readonly string[], at: Date = new Date()): TimezoneEntry[] {
  const entries = ids.map((id): TimezoneEntry => {
    const segments = id.split("/");
    const label = (segments[segments.length - 1] ?? id).replace(/_/g, " ");
    const region = (segments[0] ?? id).replace(/_/g, " ");
    const offsetMinutes = zoneOffsetMinutes(id, at);
    const offset = formatOffset(offsetMinutes);
    return {
      id,
      label,
      region,
      offset,
      offsetMinutes,
      search: [id, label, region, offset].join(" ").replace(/_/g, " ").toLowerCase(),
    };
  });
  return entries.sort((a, b) => a.offsetMinutes - b.offsetMinutes || a.label.localeCompare(b.label));
}

let cached: TimezoneEntry[] | undefined;

/** Every supported time zone with its current offset, built once per page load. */
export function listTimezones(): TimezoneEntry[] {
  cached ??= buildTimezoneList(supportedZones());
  return cached;
}

export function findTimezone(id: string): TimezoneEntry | undefined {
  return listTimezones().find((entry) => entry.id === id);
}
