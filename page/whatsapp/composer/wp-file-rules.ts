/**
 * What WhatsApp takes as a file, in one table: the composer checks a file
 * against it before sending, and the stand-in reads this same table to refuse
 * what gets past the page. It imports nothing, so the service can load it.
 */
const MEBIBYTE = 1_048_576;

/** The gateway's limits: videos up to 16 MB, every other file up to 50 MB. */
export const WP_MAX_VIDEO_BYTES = 16 * MEBIBYTE;
export const WP_MAX_FILE_BYTES = 50 * MEBIBYTE;

/** Kinds of file WhatsApp never delivers, or that carry code. */
export const WP_BLOCKED_EXTENSIONS: ReadonlySet<string> = new Set(
  (
    "exe bat cmd com cpl scr msi msp mst jar apk app deb dmg pkg rpm run bin js jse vbs vbe ws wsf wsc wsh ps1 ps1xml psc1 psc2 " +
    "msh mshxml scf lnk inf reg dll sys drv hta gadget pif vxd docm xlsm pptm dotm xltm potm appimage website command workflow " +
    "html htm mhtml psd ai ind indd pages numbers key"
  ).split(" "),
);

/** The lower-cased extension, "tar.gz" as one; none for a name without a dot or whose only dot is first or last. */
export function wpExtensionOf(name: string): string {
  const lower = name.toLowerCase();
  if (lower.endsWith(".tar.gz") && lower.length > ".tar.gz".length) return "tar.gz";
  const dot = lower.lastIndexOf(".");
  return dot <= 0 || dot === lower.length - 1 ? "" : lower.slice(dot + 1);
}

export const isWpBlockedName = (name: string) => WP_BLOCKED_EXTENSIONS.has(wpExtensionOf(name));
