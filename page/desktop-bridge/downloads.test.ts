import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { base64ToBytes } from "./base64";
import { cleanFileName, confinedPath, nameCandidates, normalizePath } from "./download-names";
import { installStubBridge, type StubBridge } from "./testing/stub-bridge";

const toast = vi.hoisted(() => ({ loading: vi.fn(() => "toast-1"), success: vi.fn(), error: vi.fn() }));
vi.mock("../core/ui/toast", () => ({ toast }));

const { downloadFile, downloadWithToast, saveIntoFolder, setDownloadFolder } = await import("./downloads");

describe("download names", () => {
  it.each([
    ["report.pdf", "report.pdf"],
    ["a/b", "a_b"],
    ["..\\..\\evil.sh", ".._.._evil.sh"],
    ["../../.bashrc", ".._.._.bashrc"],
    ["..", "_.."],
    [".", "_."],
    ["", "arquivo"],
    ["  spaced name.txt ", "spaced name.txt"],
    ["line\nbreak\u0000.txt", "linebreak.txt"],
    ["invoice\u202Efdp.exe", "invoicefdp.exe"],
    ["\u2067a\u2069\u200Fb.txt", "ab.txt"],
    ["CON", "_CON"],
    ["nul.txt", "_nul.txt"],
    ["com1.log", "_com1.log"],
    ["console.log", "console.log"],
  ])("cleanFileName(%j) = %j", (name, expected) => {
    expect(cleanFileName(name)).toBe(expected);
  });

  it.each([
    ["report.pdf", ["report.pdf", "report (1).pdf", "report (2).pdf"]],
    [".env", [".env", ".env (1)", ".env (2)"]],
    ["archive.tar.gz", ["archive.tar.gz", "archive.tar (1).gz", "archive.tar (2).gz"]],
    ["README", ["README", "README (1)", "README (2)"]],
  ])("the first candidates for %s", (name, expected) => {
    expect([...nameCandidates(name)].slice(0, 3)).toEqual(expected);
  });

  it("stops at the counter 999", () => {
    const all = [...nameCandidates("report.pdf")];
    expect(all).toHaveLength(1000);
    expect(all.at(-1)).toBe("report (999).pdf");
  });

  it.each([
    ["/home/u/Downloads/../Docs/./x", "/home/u/Docs/x"],
    ["/home//u///x", "/home/u/x"],
    ["/../../etc", "/etc"],
    ["C:\\Users\\a\\..\\b\\f.pdf", "C:\\Users\\b\\f.pdf"],
  ])("normalizePath(%s) = %s", (path, expected) => {
    expect(normalizePath(path)).toBe(expected);
  });

  it.each([
    ["/home/u/Downloads", "a.pdf", "/home/u/Downloads/a.pdf", "/home/u/Downloads/a.pdf"],
    ["/home/u/Downloads/", "a.pdf", "/home/u/Downloads/a.pdf", "/home/u/Downloads/a.pdf"],
    ["/home/u/x/../Downloads", "a.pdf", "/home/u/Downloads/a.pdf", "/home/u/Downloads/a.pdf"],
    ["C:\\Users\\a\\Downloads", "a.pdf", "C:\\Users\\a\\Downloads\\a.pdf", "C:\\Users\\a\\Downloads\\a.pdf"],
    ["/home/u/Downloads", "a.pdf", "/home/u/Other/a.pdf", null],
    ["/home/u/Downloads", "a.pdf", "/home/u/Downloads/sub/a.pdf", null],
    ["/home/u/Downloads", "a.pdf", "/home/u/Downloadsx/a.pdf", null],
    ["/home/u/Downloads", "..", "/home/u/Downloads/..", null],
    ["/home/u/Downloads", "a/b", "/home/u/Downloads/a/b", null],
  ])("confinedPath(%s, %s, %s) = %s", (folder, name, joined, expected) => {
    expect(confinedPath(folder, name, joined)).toBe(expected);
  });
});

/** A shell whose file service keeps files in memory. */
function fileShell(folder: string | null, existing: string[] = []) {
  const files = new Map<string, Uint8Array>(existing.map((p) => [p, new Uint8Array()]));
  const store = new Map<string, unknown>(folder ? [["download_folder", folder]] : []);
  const stub = installStubBridge({
    "plugin:store|load": () => 1,
    "plugin:store|get": (args) => [store.get(String(args.key)) ?? null, store.has(String(args.key))],
    "plugin:store|set": (args) => void store.set(String(args.key), args.value),
    "plugin:store|save": () => null,
    "plugin:path|resolve_directory": () => "/home/u/Downloads",
    "plugin:path|join": (args) => (args.paths as string[]).join("/"),
    "plugin:path|dirname": (args) => String(args.path).replace(/\/[^/]*$/, ""),
    "plugin:fs|exists": (args) => files.has(String(args.path)),
    "plugin:fs|write_file": (args) => {
      const path = String(args.path);
      if (files.has(path)) throw new Error(`failed to open file at path: ${path} with error: File exists (os error 17)`);
      files.set(path, base64ToBytes(String(args.data)));
      return null;
    },
  });
  return { stub, files, store };
}

let stub: StubBridge | null = null;

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  toast.loading.mockClear();
  toast.success.mockClear();
  toast.error.mockClear();
});

afterEach(() => {
  stub?.remove();
  stub = null;
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

function serve(body: string, status = 200) {
  const fetch = vi.fn(async () => new Response(body, { status }));
  vi.stubGlobal("fetch", fetch);
  return fetch;
}

describe("downloads in the shell", () => {
  it("saves report.pdf three times as report.pdf, report (1).pdf and report (2).pdf", async () => {
    const shell = fileShell("/home/u/Chosen");
    stub = shell.stub;
    serve("%PDF-1.7");
    const paths = [];
    for (let i = 0; i < 3; i += 1) paths.push((await downloadFile("https://files.example/r", "report.pdf")).path);
    expect(paths).toEqual(["/home/u/Chosen/report.pdf", "/home/u/Chosen/report (1).pdf", "/home/u/Chosen/report (2).pdf"]);
    expect(new TextDecoder().decode(shell.files.get("/home/u/Chosen/report (2).pdf"))).toBe("%PDF-1.7");
    const writes = shell.stub.callsOf("plugin:fs|write_file");
    expect(writes.every((w) => (w.options as { createNew?: boolean }).createNew === true)).toBe(true);
  });

  it("numbers .env after the whole name", async () => {
    const shell = fileShell("/home/u/Chosen", ["/home/u/Chosen/.env"]);
    stub = shell.stub;
    serve("A=1");
    expect((await downloadFile("https://files.example/e", ".env")).path).toBe("/home/u/Chosen/.env (1)");
  });

  it("saves a/b as a_b, and a name of parent steps inside the folder", async () => {
    const shell = fileShell("/home/u/Chosen");
    stub = shell.stub;
    serve("x");
    expect((await downloadFile("https://files.example/x", "a/b")).path).toBe("/home/u/Chosen/a_b");
    expect((await downloadFile("https://files.example/x", "../../.profile")).path).toBe("/home/u/Chosen/.._.._.profile");
    expect([...shell.files.keys()].every((p) => p.startsWith("/home/u/Chosen/"))).toBe(true);
  });

  it("uses the system downloads folder while none is chosen, and the chosen one after", async () => {
    const shell = fileShell(null);
    stub = shell.stub;
    serve("x");
    expect((await downloadFile("https://files.example/x", "a.txt")).path).toBe("/home/u/Downloads/a.txt");
    await setDownloadFolder("/home/u/Picked");
    expect(shell.stub.callsOf("plugin:store|save")).toHaveLength(1);
    expect((await downloadFile("https://files.example/x", "a.txt")).path).toBe("/home/u/Picked/a.txt");
  });

  it("refuses when the name and all 999 numbered names exist, writing nothing", async () => {
    const existing = [...nameCandidates("report.pdf")].map((n) => `/d/${n}`);
    const shell = fileShell("/d", existing);
    stub = shell.stub;
    await expect(saveIntoFolder("/d", "report.pdf", new Uint8Array([1]))).rejects.toThrow("no free name");
    expect(shell.stub.callsOf("plugin:fs|write_file")).toEqual([]);
  });

  it("moves on when a file of the same name appears between the check and the write", async () => {
    const shell = fileShell("/d");
    stub = shell.stub;
    let first = true;
    shell.stub.handle("plugin:fs|exists", (args) => {
      const path = String(args.path);
      if (path === "/d/a.pdf" && first) {
        first = false;
        shell.files.set(path, new Uint8Array([9]));
        return false;
      }
      return shell.files.has(path);
    });
    expect(await saveIntoFolder("/d", "a.pdf", new Uint8Array([1]))).toBe("/d/a (1).pdf");
    expect(shell.files.get("/d/a.pdf")).toEqual(new Uint8Array([9]));
  });

  it("passes on a write failure of another kind", async () => {
    const shell = fileShell("/root-owned");
    stub = shell.stub;
    shell.stub.handle("plugin:fs|write_file", () => {
      throw new Error("path not allowed on the configured scope");
    });
    await expect(saveIntoFolder("/root-owned", "a.pdf", new Uint8Array([1]))).rejects.toThrow("not allowed");
    expect(console.error).toHaveBeenCalledWith(
      "[downloadFileDesktop] writeFile failed for ",
      "/root-owned/a.pdf",
      "/root-owned",
      expect.any(Error),
    );
  });

  it("refuses a joined path that leaves the folder", async () => {
    const shell = fileShell("/d");
    stub = shell.stub;
    shell.stub.handle("plugin:path|join", () => "/etc/a.pdf");
    await expect(saveIntoFolder("/d", "a.pdf", new Uint8Array([1]))).rejects.toThrow("outside");
    expect(shell.stub.callsOf("plugin:fs|write_file")).toEqual([]);
  });

  it("fails on a non-success answer before touching the folder", async () => {
    const shell = fileShell("/d");
    stub = shell.stub;
    serve("gone", 404);
    await expect(downloadFile("https://files.example/x", "a.pdf")).rejects.toThrow("HTTP error! status: 404");
    expect(shell.stub.callsOf("plugin:fs|write_file")).toEqual([]);
  });
});

describe("downloadWithToast", () => {
  it("offers to open the folder after a download in the shell, falling back to the folder", async () => {
    const shell = fileShell("/d");
    stub = shell.stub;
    shell.stub.handle("reveal_in_file_manager", () => false);
    shell.stub.handle("plugin:shell|open", () => null);
    await downloadWithToast(Promise.resolve({ path: "/d/r.pdf" }), "  r.pdf ");
    expect(toast.loading).toHaveBeenCalledWith("Baixando r.pdf…");
    const [message, options] = toast.success.mock.calls[0] as unknown as [string, { id: string; action: { label: string; onClick: () => void } }];
    expect(message).toBe("Download de r.pdf concluído");
    expect(options.id).toBe("toast-1");
    expect(options.action.label).toBe("Abrir pasta");
    options.action.onClick();
    await vi.waitFor(() => expect(shell.stub.callsOf("plugin:shell|open")).toEqual([{ path: "/d" }]));
    expect(shell.stub.callsOf("reveal_in_file_manager")).toEqual([{ path: "/d/r.pdf" }]);
  });

  it("stops at the file manager when it shows the file", async () => {
    const shell = fileShell("/d");
    stub = shell.stub;
    shell.stub.handle("reveal_in_file_manager", () => true);
    await downloadWithToast(Promise.resolve({ path: "/d/r.pdf" }), "r.pdf");
    const options = toast.success.mock.calls[0]?.[1] as unknown as { action: { onClick: () => void } };
    options.action.onClick();
    await vi.waitFor(() => expect(shell.stub.callsOf("reveal_in_file_manager")).toHaveLength(1));
    expect(shell.stub.callsOf("plugin:shell|open")).toEqual([]);
  });

  it("shows a plain success in a browser and the default label", async () => {
    await downloadWithToast(Promise.resolve({ path: null }), "   ");
    expect(toast.success).toHaveBeenCalledWith("Download de arquivo concluído", { id: "toast-1" });
  });

  it("shows the error toast and passes the failure on", async () => {
    const failure = new Error("HTTP error! status: 500");
    await expect(downloadWithToast(Promise.reject(failure), "r.pdf")).rejects.toBe(failure);
    expect(toast.error).toHaveBeenCalledWith("Erro ao baixar r.pdf", { id: "toast-1" });
  });
});

describe("downloads in a browser", () => {
  function captureLinks() {
    const links: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      links.push(this);
    });
    return links;
  }

  it("clicks a temporary link to the body and releases it", async () => {
    serve("x");
    const links = captureLinks();
    const revoke = vi.fn();
    vi.stubGlobal("URL", Object.assign(URL, { createObjectURL: () => "blob:page/1", revokeObjectURL: revoke }));
    await expect(downloadFile("https://files.example/x", "r.pdf")).resolves.toEqual({ path: null });
    expect(links).toHaveLength(1);
    expect(links[0]!.href).toBe("blob:page/1");
    expect(links[0]!.download).toBe("r.pdf");
    expect(links[0]!.isConnected).toBe(false);
    expect(revoke).toHaveBeenCalledWith("blob:page/1");
  });

  it("opens the address in a new tab when fetching fails, and rejects", async () => {
    serve("nope", 403);
    const links = captureLinks();
    await expect(downloadFile("https://files.example/x", "r.pdf")).rejects.toThrow("HTTP error! status: 403");
    expect(links).toHaveLength(1);
    expect(links[0]!.href).toBe("https://files.example/x");
    expect(links[0]!.target).toBe("_blank");
    expect(links[0]!.rel).toBe("noreferrer");
  });
});
