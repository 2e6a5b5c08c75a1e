/** One named colour of the avatar palette, with its light and dark looks. */
export interface PaletteEntry {
  name: string;
  light: { bg: string; text: string; accent: string };
  dark: { bg: string; text: string; accent: string };
}

function entry(name: string, light: string, dark: string): PaletteEntry {
  const [lb = "", lt = "", la = ""] = light.split(" ");
  const [db = "", dt = "", da = ""] = dark.split(" ");
  return { name, light: { bg: lb, text: lt, accent: la }, dark: { bg: db, text: dt, accent: da } };
}

export const avatarPalette: readonly PaletteEntry[] = [
  entry("roxo", "#c4b5fd #3b0764 #7c3aed", "#3b1d8a #c4b5fd #a78bfa"),
  entry("violeta", "#d8b4fe #4c1d95 #9333ea", "#2e1065 #c084fc #c084fc"),
  entry("azul", "#bfdbfe #1e3a8a #2563eb", "#1e3a8a #bfdbfe #60a5fa"),
  entry("cau", "#bae6fd #0c4a6e #0284c7", "#0c4a6e #bae6fd #38bdf8"),
  entry("ciano", "#a5f3fc #164e63 #0891b2", "#164e63 #a5f3fc #22d3ee"),
  entry("verde-agua", "#99f6e4 #064e3b #0d9488", "#064e3b #99f6e4 #2dd4bf"),
  entry("verde", "#bbf7d0 #14532d #16a34a", "#14532d #bbf7d0 #4ade80"),
  entry("lima", "#d9f99d #365314 #65a30d", "#365314 #d9f99d #a3e635"),
  entry("amarelo", "#fef08a #713f12 #ca8a04", "#713f12 #fef08a #facc15"),
  entry("ambar", "#fde68a #78350f #d97706", "#78350f #fde68a #fbbf24"),
  entry("laranja", "#fed7aa #7c2d12 #ea580c", "#7c2d12 #fed7aa #fb923c"),
  entry("vermelho", "#fecaca #7f1d1d #dc2626", "#7f1d1d #fecaca #f87171"),
  entry("rosa", "#fbcfe8 #831843 #db2777", "#831843 #fbcfe8 #f472b6"),
  entry("fucsia", "#f5d0fe #701a75 #c026d3", "#701a75 #f0abfc #e879f9"),
  entry("indigo", "#c7d2fe #312e81 #4f46e5", "#312e81 #c7d2fe #818cf8"),
  entry("coral", "#fda4af #881337 #e11d48", "#881337 #fda4af #fb7185"),
  entry("slate", "#cbd5e1 #1e293b #475569", "#2d3748 #cbd5e1 #94a3b8"),
  entry("cinza", "#d1d5db #1f2937 #4b5563", "#374151 #d1d5db #9ca3af"),
  entry("zinco", "#d4d4d8 #18181b #52525b", "#3f3f46 #d4d4d8 #a1a1aa"),
  entry("grafite", "#d6d3d1 #1c1917 #57534e", "#44403c #d6d3d1 #a8a29e"),
];

const LETTER_COLORS: Record<string, string> = {
  A: "#3B82F6", B: "#10B981", C: "#6366F1", D: "#8B5CF6", E: "#F59E0B", F: "#EC4899", G: "#14B8A6",
  H: "#EF4444", I: "#10B981", J: "#F59E0B", K: "#F43F5E", L: "#84CC16", M: "#06B6D4", N: "#D946EF",
  O: "#8B5CF6", P: "#0EA5E9", Q: "#F97316", R: "#60A5FA", S: "#4ADE80", T: "#818CF8", U: "#A78BFA",
  V: "#FBBF24", W: "#F472B6", X: "#2DD4BF", Y: "#FB7185", Z: "#34D399",
};

export const NO_LETTER_COLOR = "#D1D5DB";

export function getLetterColor(letter: string): string {
  return LETTER_COLORS[letter.toUpperCase()] ?? NO_LETTER_COLOR;
}

/** The first character of the trimmed name, else of the fallback, upper-cased; "?" when both are empty. */
export function getInitialLetter(name?: string | null, fallback?: string | null): string {
  const text = (name ?? "").trim() || (fallback ?? "").trim();
  const first = Array.from(text)[0];
  return first ? first.toUpperCase() : "?";
}

const HEX6 = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i;

function rgbOf(hex: string): [number, number, number] | null {
  const match = HEX6.exec(hex.trim());
  if (!match) return null;
  return [parseInt(match[1] ?? "0", 16), parseInt(match[2] ?? "0", 16), parseInt(match[3] ?? "0", 16)];
}

// A board draws the same few colours on every tile, several times each.
const rgbaTexts = new Map<string, string>();

export function hexToRgba(hex: string, alpha: number): string {
  const key = `${hex} ${alpha}`;
  let text = rgbaTexts.get(key);
  if (text === undefined) {
    const rgb = rgbOf(hex) ?? [0, 0, 0];
    text = `rgba(${rgb[0]}, ${rgb[1]}, ${rgb[2]}, ${alpha})`;
    if (rgbaTexts.size < 512) rgbaTexts.set(key, text);
  }
  return text;
}

const FALLBACK_ENTRY = avatarPalette.find((e) => e.name === "cinza") as PaletteEntry;
const ACCENTS = avatarPalette.map((entry) => ({ entry, rgb: rgbOf(entry.light.accent) }));
const entriesByColor = new Map<string, PaletteEntry>();

/**
 * The palette entry for a base colour: a palette name as is, a light accent
 * exactly, another hex colour by the nearest accent (weighted), else "cinza".
 */
export function paletteEntryFor(color: string | null | undefined): PaletteEntry {
  const value = (color ?? "").trim();
  let found = entriesByColor.get(value);
  if (found === undefined) {
    found = nearestEntry(value);
    if (entriesByColor.size < 512) entriesByColor.set(value, found);
  }
  return found;
}

function nearestEntry(value: string): PaletteEntry {
  const byName = avatarPalette.find((e) => e.name === value);
  if (byName) return byName;
  const lower = value.toLowerCase();
  const exact = avatarPalette.find((e) => e.light.accent === lower);
  if (exact) return exact;
  const rgb = rgbOf(value);
  if (!rgb) return FALLBACK_ENTRY;
  let best = FALLBACK_ENTRY;
  let bestDistance = Infinity;
  for (const { entry: candidate, rgb: accent } of ACCENTS) {
    if (!accent) continue;
    const distance = 2 * (rgb[0] - accent[0]) ** 2 + 4 * (rgb[1] - accent[1]) ** 2 + 3 * (rgb[2] - accent[2]) ** 2;
    // Strictly smaller: on a tie the entry that comes first wins.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

/** The wire colour of a palette name (its light accent); any other value unchanged. */
export function paletteAccent(color: string): string {
  return avatarPalette.find((e) => e.name === color)?.light.accent ?? color;
}

export interface ColorOption {
  name: string;
  color: string;
  hex: string;
}

/** The colours offered by colour pickers. */
export const colorOptions: readonly ColorOption[] = [
  { name: "Orange", color: "text-orange-600", hex: "#ea580c" },
  { name: "Amber", color: "text-amber-600", hex: "#d97706" },
  { name: "Yellow", color: "text-yellow-600", hex: "#ca8a04" },
  { name: "Lime", color: "text-lime-600", hex: "#65a30d" },
  { name: "Green", color: "text-green-600", hex: "#16a34a" },
  { name: "Emerald", color: "text-emerald-600", hex: "#059669" },
  { name: "Cyan", color: "text-cyan-600", hex: "#0891b2" },
  { name: "Sky", color: "text-sky-600", hex: "#0284c7" },
  { name: "Blue", color: "text-blue-600", hex: "#2563eb" },
  { name: "Indigo", color: "text-indigo-600", hex: "#4f46e5" },
  { name: "Violet", color: "text-violet-600", hex: "#7c3aed" },
  { name: "Purple", color: "text-purple-600", hex: "#9333ea" },
  { name: "Fuchsia", color: "text-fuchsia-600", hex: "#c026d3" },
  { name: "Pink", color: "text-pink-600", hex: "#db2777" },
  { name: "Rose", color: "text-rose-600", hex: "#e11d48" },
  { name: "Yellow2", color: "text-yellow-300", hex: "#fde047" },
  { name: "Cyan2", color: "text-cyan-300", hex: "#67e8f9" },
  { name: "Teal", color: "text-teal-200", hex: "#99f6e4" },
];
