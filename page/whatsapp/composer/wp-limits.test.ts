import { describe, expect, it } from "vitest";
import { enterAction, roundButtonLabel } from "./enter-key";
import { takeWpFiles, wpExtensionOf, wpFileRefusal, WP_BLOCKED_EXTENSIONS } from "./wp-limits";

const MB = 1_048_576;
const file = (name: string, type: string, size = 10) => ({ name, type, size });

describe("WhatsApp attachment rules", () => {
  it("holds the 63 blocked extensions", () => {
    expect(WP_BLOCKED_EXTENSIONS.size).toBe(63);
  });

  it.each([
    ["setup.EXE", "exe"],
    ["backup.tar.gz", "tar.gz"],
    ["foto.final.JPG", "jpg"],
    ["README", ""],
    [".bashrc", ""],
    ["relatorio.", ""],
    [".tar.gz", "gz"],
  ])("reads the extension of %s as %j", (name, extension) => {
    expect(wpExtensionOf(name)).toBe(extension);
  });

  it.each([
    [file("setup.EXE", "application/octet-stream"), "setup.EXE: este tipo de arquivo não é permitido no WhatsApp."],
    [file("site.tar.gz", "application/gzip"), null],
    [file("site.html", "text/html"), "site.html: este tipo de arquivo não é permitido no WhatsApp."],
    [file("filme.mp4", "video/mp4", 17 * MB), "filme.mp4: vídeo acima de 16 MB não é suportado pelo WhatsApp."],
    [file("curto.mp4", "video/mp4", 16 * MB), null],
    [file("manual.pdf", "application/pdf", 40 * MB), null],
    [file("manual.pdf", "application/pdf", 50 * MB + 1), "manual.pdf excede o limite de 50MB"],
    [file("foto.png", "image/png", 51 * MB), "foto.png excede o limite de 50MB"],
  ])("judges %o", (candidate, refusal) => {
    expect(wpFileRefusal(candidate)).toBe(refusal);
  });

  it("adds at most ten files beside those picked, and still reports each refused one", () => {
    const twelve = Array.from({ length: 12 }, (_, i) => file(`f${i}.txt`, "text/plain"));
    expect(takeWpFiles(0, twelve)).toMatchObject({ added: twelve.slice(0, 10), overLimit: true, refusals: [] });
    const mixed = [file("a.exe", ""), file("b.txt", "text/plain"), file("c.txt", "text/plain")];
    const taken = takeWpFiles(9, mixed);
    expect(taken.added.map((f) => f.name)).toEqual(["b.txt"]);
    expect(taken).toMatchObject({ overLimit: true, refusals: ["a.exe: este tipo de arquivo não é permitido no WhatsApp."] });
    expect(takeWpFiles(10, [])).toMatchObject({ added: [], overLimit: false });
  });
});

describe("Enter in the composer", () => {
  it.each([
    [{ recording: true, hasContent: false, canSend: false, canRecord: true }, "stop-and-send", "Parar e salvar"],
    [{ recording: false, hasContent: true, canSend: true, canRecord: true }, "send", "Enviar"],
    [{ recording: false, hasContent: true, canSend: false, canRecord: true }, "nothing", "Enviar"],
    [{ recording: false, hasContent: false, canSend: false, canRecord: true }, "record", "Gravar áudio"],
    [{ recording: false, hasContent: false, canSend: false, canRecord: false }, "nothing", "Gravar áudio"],
  ] as const)("with %o does %s", (state, action, label) => {
    expect(enterAction(state)).toBe(action);
    expect(roundButtonLabel(state.recording, state.hasContent)).toBe(label);
  });
});
