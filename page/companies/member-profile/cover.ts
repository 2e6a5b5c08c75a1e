const FALLBACK = "#5a1880";

/** Six hex digits with "#": three digits doubled, eight lose their last two; "#5a1880" for anything else. */
export function normaliseColor(value: string | null | undefined): string {
  const digits = (value ?? "").trim().replace(/^#/, "").toLowerCase();
  if (/^[0-9a-f]{3}$/.test(digits)) return `#${[...digits].map((digit) => digit + digit).join("")}`;
  if (/^[0-9a-f]{6}$/.test(digits)) return `#${digits}`;
  if (/^[0-9a-f]{8}$/.test(digits)) return `#${digits.slice(0, 6)}`;
  return FALLBACK;
}

function channels(hex: string): [number, number, number] {
  return [1, 3, 5].map((start) => parseInt(hex.slice(start, start + 2), 16)) as [number, number, number];
}

const toHex = (values: number[]) => `#${values.map((value) => Math.round(Math.min(255, Math.max(0, value))).toString(16).padStart(2, "0")).join("")}`;

/** Each channel moved `share` of the way to 255. */
export const lighten = (hex: string, share: number) => toHex(channels(hex).map((value) => value + (255 - value) * share));
/** Each channel times (1 - share). */
export const darken = (hex: string, share: number) => toHex(channels(hex).map((value) => value * (1 - share)));

/** The cover: 135° from the colour lightened by 18%, through the colour at 45%, to the colour darkened by 40%. */
export function coverGradient(value: string | null | undefined): string {
  const color = normaliseColor(value);
  return `linear-gradient(135deg, ${lighten(color, 0.18)} 0%, ${color} 45%, ${darken(color, 0.4)} 100%)`;
}
