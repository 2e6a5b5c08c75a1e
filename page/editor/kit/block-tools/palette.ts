/** One colour of the palette: label, CSS value. */
export interface PaletteColor {
  label: string;
  value: string;
}

const pairs: Array<[string, string, string]> = [
  ["Default", "inherit", "transparent"],
  ["Gray", "rgb(123, 122, 116)", "rgb(241, 241, 239)"],
  ["Brown", "rgb(162, 110, 83)", "rgb(235, 229, 220)"],
  ["Orange", "rgb(215, 110, 30)", "rgb(254, 235, 200)"],
  ["Yellow", "rgb(205, 147, 47)", "rgb(254, 249, 195)"],
  ["Green", "rgb(39, 124, 112)", "rgb(204, 251, 241)"],
  ["Blue", "rgb(59, 109, 178)", "rgb(219, 234, 254)"],
  ["Purple", "rgb(122, 68, 178)", "rgb(243, 232, 255)"],
  ["Pink", "rgb(168, 62, 111)", "rgb(252, 231, 243)"],
  ["Red", "rgb(190, 55, 55)", "rgb(254, 226, 226)"],
];

export const textColors: readonly PaletteColor[] = pairs.map(([label, value]) => ({ label, value }));
export const backgroundColors: readonly PaletteColor[] = pairs.map(([label, , value]) => ({
  label: label === "Default" ? "Default background" : `${label} background`,
  value,
}));

/** The colour last chosen in the floating toolbar, under the storage key "lastUsed". */
export interface LastUsedColor {
  key: "color" | "backgroundColor";
  label: string;
  value: string;
}

const LAST_USED_KEY = "lastUsed";

export function readLastUsed(): LastUsedColor | null {
  try {
    const parsed = JSON.parse(localStorage.getItem(LAST_USED_KEY) ?? "null") as Partial<LastUsedColor> | null;
    if (!parsed || (parsed.key !== "color" && parsed.key !== "backgroundColor") || typeof parsed.value !== "string") return null;
    return { key: parsed.key, label: String(parsed.label ?? parsed.value), value: parsed.value };
  } catch {
    return null;
  }
}

export function storeLastUsed(color: LastUsedColor) {
  try {
    localStorage.setItem(LAST_USED_KEY, JSON.stringify(color));
  } catch {
    // storage refused: the menu simply offers no last colour
  }
}
