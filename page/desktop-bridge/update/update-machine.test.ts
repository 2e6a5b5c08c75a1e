import { describe, expect, it, vi } from "vitest";
import { DesktopUpdater, type DownloadEvent, type FoundUpdate, type UpdateStatus, type UpdaterDeps } from "./update-machine";

interface Setup {
  found?: { version: string; events?: DownloadEvent[]; downloadFails?: boolean; installFails?: boolean } | null;
  critical?: boolean;
}

function updaterWith({ found = null, critical = false }: Setup) {
  const steps: string[] = [];
  const progress: number[] = [];
  const update: FoundUpdate | null = found && {
    version: found.version,
    notes: "Correções",
    download: async (onEvent) => {
      steps.push("download");
      for (const event of found.events ?? []) onEvent(event);
      if (found.downloadFails) throw new Error("signature check failed");
      await Promise.resolve();
    },
    install: async () => {
      steps.push("install");
      if (found.installFails) throw new Error("update is not newer than this version");
    },
  };
  const deps: UpdaterDeps = {
    installId: vi.fn(async () => "0b7d7c0e-3f1a-4b2c-8d9e-1f2a3b4c5d6e"),
    check: vi.fn(async () => update),
    isCriticalRelease: vi.fn(async () => critical),
    restart: vi.fn(async () => void steps.push("restart")),
    log: vi.fn(),
  };
  const updater = new DesktopUpdater(deps);
  updater.subscribe(() => progress.push(updater.current.progress));
  return { updater, deps, steps, progress };
}

describe("DesktopUpdater", () => {
  it.each<[string, Setup, UpdateStatus, string[]]>([
    ["no update returns to idle", { found: null }, "idle", []],
    ["a normal release waits for a click", { found: { version: "1.1.0" } }, "ready", ["download"]],
    ["a critical release installs and restarts by itself", { found: { version: "1.1.0" }, critical: true }, "installing", ["download", "install", "restart"]],
    ["a bad signature ends in error with nothing installed", { found: { version: "1.1.0", downloadFails: true }, critical: true }, "error", ["download"]],
  ])("%s", async (_name, setup, status, steps) => {
    const { updater, deps, steps: seen } = updaterWith(setup);
    await updater.checkAndDownload();
    expect(updater.current.status).toBe(status);
    expect(seen).toEqual(steps);
    expect(deps.check).toHaveBeenCalledWith("0b7d7c0e-3f1a-4b2c-8d9e-1f2a3b4c5d6e");
  });

  it("progress follows the chunks against the announced size", async () => {
    const events: DownloadEvent[] = [
      { event: "Started", data: { contentLength: 400 } },
      { event: "Progress", data: { chunkLength: 100 } },
      { event: "Progress", data: { chunkLength: 300 } },
      { event: "Finished" },
    ];
    const { updater, progress } = updaterWith({ found: { version: "1.2.0", events } });
    await updater.checkAndDownload();
    // checking, downloading, two chunks, ready
    expect(progress).toEqual([0, 0, 0.25, 1, 1]);
    expect(updater.current).toMatchObject({ status: "ready", version: "1.2.0", notes: "Correções", isCritical: false, progress: 1 });
  });

  it("an unknown size leaves the progress at 0 until the download ends", async () => {
    const events: DownloadEvent[] = [{ event: "Started", data: { contentLength: null } }, { event: "Progress", data: { chunkLength: 100 } }];
    const { updater, progress } = updaterWith({ found: { version: "1.2.0", events } });
    await updater.checkAndDownload();
    expect(progress.slice(0, -1).every((p) => p === 0)).toBe(true);
  });

  it("a check while one runs, downloads or is ready does nothing, so two views never download twice", async () => {
    const { updater, deps, steps } = updaterWith({ found: { version: "1.1.0" } });
    await Promise.all([updater.checkAndDownload(), updater.checkAndDownload()]);
    await updater.checkAndDownload();
    expect(deps.check).toHaveBeenCalledTimes(1);
    expect(steps).toEqual(["download"]);
  });

  it("apply installs the kept update and restarts; a refused install sets error", async () => {
    const ok = updaterWith({ found: { version: "1.1.0" } });
    await ok.updater.checkAndDownload();
    await ok.updater.apply();
    expect(ok.steps).toEqual(["download", "install", "restart"]);

    const refused = updaterWith({ found: { version: "1.1.0", installFails: true } });
    await refused.updater.checkAndDownload();
    await refused.updater.apply();
    expect(refused.updater.current).toMatchObject({ status: "error", error: "update is not newer than this version" });
    expect(refused.deps.restart).not.toHaveBeenCalled();
  });

  it("apply without an update does nothing, and after an error the next check starts over", async () => {
    const { updater, deps } = updaterWith({ found: { version: "1.1.0", downloadFails: true } });
    await updater.apply();
    expect(updater.current.status).toBe("idle");
    await updater.checkAndDownload();
    expect(updater.current.status).toBe("error");
    await updater.checkAndDownload();
    expect(deps.check).toHaveBeenCalledTimes(2);
  });
});
