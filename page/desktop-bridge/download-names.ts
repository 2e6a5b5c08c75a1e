// File names for downloads written by the page itself: cleaned so they cannot
// name another folder or a device, and numbered on a clash.

export const MAX_NAME_COUNTER = 999;
const FALLBACK_NAME = "arquivo";

// Names Windows reserves for devices, with or without an extension.
const RESERVED_DEVICE = /^(?:con|prn|aux|nul|com[0-9¹²³]|lpt[0-9¹²³])(?:\.|$)/i;
// Control characters, and the bidirectional controls that can make
// "invoice\u202Efdp.exe" read as "invoiceexe.pdf".
// eslint-disable-next-line no-control-regex
const CONTROL_CHARACTERS = /[\u0000-\u001f\u007f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/g;

/**
 * The name a download is saved under: separators become "_", control and
 * bidirectional characters go, and names that mean something to the file system ("", ".",
 * "..", device names) get a safe form.
 */
export function cleanFileName(name: string): string {
  const cleaned = name.replace(/[/\\]/g, "_").replace(CONTROL_CHARACTERS, "").trim();
  if (cleaned === "" || /^\.+$/.test(cleaned)) return cleaned === "" ? FALLBACK_NAME : `_${cleaned}`;
  if (RESERVED_DEVICE.test(cleaned)) return `_${cleaned}`;
  return cleaned;
}

/** Splits at the last "." unless that dot opens the name (".env" has no extension). */
export function splitExtension(name: string): { base: string; ext: string } {
  const dot = name.lastIndexOf(".");
  if (dot <= 0) return { base: name, ext: "" };
  return { base: name.slice(0, dot), ext: name.slice(dot) };
}

/** The names tried in order: the name, then "base (1).ext" up to "base (999).ext". */
export function* nameCandidates(name: string): Generator<string> {
  yield name;
  const { base, ext } = splitExtension(name);
  for (let n = 1; n <= MAX_NAME_COUNTER; n += 1) yield `${base} (${n})${ext}`;
}

/**
 * A path with "." and ".." segments resolved and repeated separators merged;
 * ".." never climbs above the root. The separator of the path is kept.
 */
export function normalizePath(path: string): string {
  const sep = path.includes("\\") && !path.includes("/") ? "\\" : "/";
  const root = /^(?:[a-zA-Z]:)?[/\\]?/.exec(path)?.[0] ?? "";
  const parts: string[] = [];
  for (const part of path.slice(root.length).split(/[/\\]+/)) {
    if (part === "" || part === ".") continue;
    if (part === "..") parts.pop();
    else parts.push(part);
  }
  return root.replace(/[/\\]$/, sep) + parts.join(sep);
}

/**
 * The final path of a download, accepted only when, after normalisation, it is
 * the folder followed by one separator and the name: nothing may lead elsewhere.
 */
export function confinedPath(folder: string, name: string, joined: string): string | null {
  if (name === "" || /[/\\]/.test(name) || /^\.+$/.test(name)) return null;
  const root = normalizePath(folder).replace(/[/\\]+$/, "");
  const path = normalizePath(joined);
  const sep = path.charAt(root.length);
  if (!path.startsWith(root) || (sep !== "/" && sep !== "\\")) return null;
  return path.slice(root.length + 1) === name ? path : null;
}
