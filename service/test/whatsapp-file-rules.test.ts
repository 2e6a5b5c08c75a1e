import { describe, expect, it } from "vitest";
import * as page from "../../page/whatsapp/composer/wp-file-rules.js";
import { isWpBlockedName, limitOfKind, WP_BLOCKED_EXTENSIONS, WP_MAX_FILE_BYTES, WP_MAX_VIDEO_BYTES, wpExtensionOf } from "../src/routes/whatsapp-files.js";

// The composer stops a file the service would refuse, and the service refuses
// what gets past it: both must read one table.
describe("WhatsApp file rules of the page and the service", () => {
  it("are the same table and the same limits", () => {
    expect(WP_BLOCKED_EXTENSIONS).toBe(page.WP_BLOCKED_EXTENSIONS);
    expect([WP_MAX_VIDEO_BYTES, WP_MAX_FILE_BYTES]).toEqual([page.WP_MAX_VIDEO_BYTES, page.WP_MAX_FILE_BYTES]);
    expect([limitOfKind("video"), limitOfKind("document"), limitOfKind("image")]).toEqual([page.WP_MAX_VIDEO_BYTES, page.WP_MAX_FILE_BYTES, page.WP_MAX_FILE_BYTES]);
  });

  it.each(["setup.EXE", "a.tar.gz", "notes.txt", "photo.jpeg", ".bashrc", "archive.", "run.Ps1", "slides.key"])("agree on %s", (name) => {
    expect(wpExtensionOf(name)).toBe(page.wpExtensionOf(name));
    expect(isWpBlockedName(name)).toBe(page.isWpBlockedName(name));
  });
});
