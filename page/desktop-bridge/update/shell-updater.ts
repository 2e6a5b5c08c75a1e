import { settings } from "../../core/config";
import { invokeShell, shellBridge } from "../desktop-bridge";
import { getInstallId } from "../settings-store";
import type { DownloadEvent, FoundUpdate, UpdaterDeps } from "./update-machine";

const LOG_LEVELS = { info: 3, error: 5 } as const;

interface CheckAnswer {
  rid: number;
  version: string;
  body?: string | null;
}

/** Whether the service marks that version critical; an unreachable or odd list counts as not critical. */
export async function isCriticalRelease(version: string): Promise<boolean> {
  try {
    const answer = await fetch(`${settings.apiBaseUrl}/releases/latest`, { cache: "no-store" });
    if (!answer.ok) return false;
    const list = (await answer.json()) as unknown;
    if (list === null || typeof list !== "object") return false;
    return Object.values(list as Record<string, unknown>).some((release) => {
      const r = release as { version?: unknown; is_critical?: unknown } | null;
      return r !== null && typeof r === "object" && r.version === version && r.is_critical === true;
    });
  } catch {
    return false;
  }
}

function foundUpdate(answer: CheckAnswer, headers: Record<string, string>): FoundUpdate {
  return {
    version: answer.version,
    notes: answer.body ?? null,
    async download(onEvent) {
      const bridge = shellBridge();
      if (!bridge) throw new Error("no desktop shell for the update");
      const callback = bridge.transformCallback((message) => onEvent(message as DownloadEvent));
      try {
        await invokeShell("plugin:updater|download", { rid: answer.rid, headers, onEvent: callback });
      } finally {
        bridge.unregisterCallback(callback);
      }
    },
    install: () => invokeShell("plugin:updater|install", { rid: answer.rid }).then(() => undefined),
  };
}

export const shellUpdaterDeps: UpdaterDeps = {
  installId: getInstallId,
  async check(installId) {
    const headers = { "X-Vorn-Install-Id": installId };
    const answer = await invokeShell<CheckAnswer | null>("plugin:updater|check", { headers });
    return answer ? foundUpdate(answer, headers) : null;
  },
  isCriticalRelease,
  restart: () => invokeShell("plugin:process|restart").then(() => undefined),
  log(level, message) {
    if (level === "error") console.error(message);
    else console.info(message);
    void invokeShell("plugin:log|log", { level: LOG_LEVELS[level], message }).catch(() => undefined);
  },
};
