import { generateUuid } from "../core/db";
import { invokeShell } from "./desktop-bridge";

/** The shell's per-installation settings file. */
export const APP_STORE_FILE = "vorn-app.json";

/** What the page keeps in the settings file. */
export interface AppSettings {
  install_id: string;
  download_folder: string;
}
export type AppSettingKey = keyof AppSettings;

// The store service hands out a resource id per loaded file; one per page load.
let storeId: Promise<number> | null = null;

function openStore(): Promise<number> {
  if (!storeId) {
    storeId = invokeShell<number>("plugin:store|load", {
      path: APP_STORE_FILE,
      options: { autoSave: true },
    });
    storeId.catch(() => {
      storeId = null;
    });
  }
  return storeId;
}

/** `get` answers [value, exists]; a bare value is read the same way. */
function storedValue(answer: unknown): unknown {
  if (Array.isArray(answer) && answer.length === 2 && typeof answer[1] === "boolean") {
    return answer[1] ? answer[0] : undefined;
  }
  return answer ?? undefined;
}

/** A text setting, or undefined when unset or not text. */
export async function getAppSetting<K extends AppSettingKey>(key: K): Promise<AppSettings[K] | undefined> {
  const rid = await openStore();
  const value = storedValue(await invokeShell("plugin:store|get", { rid, key }));
  return typeof value === "string" && value !== "" ? value : undefined;
}

/** Stores a setting and writes the file at once. */
export async function setAppSetting<K extends AppSettingKey>(key: K, value: AppSettings[K]): Promise<void> {
  const rid = await openStore();
  await invokeShell("plugin:store|set", { rid, key, value });
  await invokeShell("plugin:store|save", { rid });
}

let installId: Promise<string> | null = null;

function logInstallId(level: 3 | 5, message: string, error?: unknown): void {
  if (level === 5) console.error(message, error);
  else console.info(message);
  invokeShell("plugin:log|log", { level, message: error === undefined ? message : `${message} ${String(error)}` }).catch(() => undefined);
}

/**
 * This installation's id, made once and kept in the settings file; one lookup
 * per page load. An unusable store still gives an id, for this page load only.
 */
export function getInstallId(): Promise<string> {
  installId ??= (async () => {
    try {
      const stored = await getAppSetting("install_id");
      if (stored) {
        logInstallId(3, "[installId] reusando id persistido");
        return stored;
      }
      const fresh = generateUuid();
      await setAppSetting("install_id", fresh);
      logInstallId(3, "[installId] novo id gerado e persistido");
      return fresh;
    } catch (error) {
      logInstallId(5, "[installId] plugin-store falhou, usando id em memoria", error);
      return generateUuid();
    }
  })();
  return installId;
}
