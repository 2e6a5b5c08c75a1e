import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const shell = vi.hoisted(() => ({
  desktop: false,
  status: "granted" as string,
  statusFails: false,
  granted: true as boolean | "fail",
  nativeRequestOk: true,
  calls: [] as string[],
}));

vi.mock("../../desktop-bridge", () => ({
  isDesktop: () => shell.desktop,
  hasShellBridge: () => shell.desktop,
  notificationPermissionStatus: async () => {
    shell.calls.push("notification_permission_status");
    return shell.statusFails ? "unknown" : shell.status;
  },
  requestNativeNotificationPermission: async () => {
    shell.calls.push("request_native_notification_permission");
    return shell.nativeRequestOk;
  },
  invokeShell: async (command: string) => {
    shell.calls.push(command);
    if (command === "plugin:notification|is_permission_granted") {
      if (shell.granted === "fail") throw new Error("no service");
      return shell.granted;
    }
    return "granted";
  },
}));

import { blockingHints, diagnosticItems, systemNotificationSettingsUrl, type BlockingConditions } from "./blocking";
import { getNotificationPermission, requestNotificationPermission, type PermissionState } from "./permission";

const originalNotification = window.Notification;
function browserPermission(permission: NotificationPermission | null, request?: () => Promise<NotificationPermission>) {
  if (permission === null) {
    // @ts-expect-error a browser without the notification API
    delete window.Notification;
    return;
  }
  const fake = Object.assign(function Notification() {}, { permission, requestPermission: request ?? (async () => permission) });
  Object.defineProperty(window, "Notification", { value: fake, configurable: true, writable: true });
}

beforeEach(() => {
  Object.assign(shell, { desktop: false, status: "granted", statusFails: false, granted: true, nativeRequestOk: true, calls: [] });
});
afterEach(() => {
  Object.defineProperty(window, "Notification", { value: originalNotification, configurable: true, writable: true });
});

describe("getNotificationPermission", () => {
  it.each<[string, Partial<typeof shell>, PermissionState]>([
    ["shell answers granted", { status: "granted" }, "granted"],
    ["shell answers denied", { status: "denied" }, "denied"],
    ["shell answers default", { status: "default" }, "default"],
    ["shell question fails", { statusFails: true }, "unknown"],
    ["an unexpected text is unknown", { status: "provisional" }, "unknown"],
    ["unsupported, service grants", { status: "unsupported", granted: true }, "granted"],
    ["unsupported, service does not grant", { status: "unsupported", granted: false }, "default"],
    ["unsupported, service fails", { status: "unsupported", granted: "fail" }, "unknown"],
  ])("in the shell: %s", async (_name, setup, expected) => {
    Object.assign(shell, { desktop: true, ...setup });
    expect(await getNotificationPermission()).toBe(expected);
  });

  it.each<[NotificationPermission | null, PermissionState]>([
    ["granted", "granted"],
    ["denied", "denied"],
    ["default", "default"],
    [null, "unsupported"],
  ])("in a browser whose permission is %s", async (permission, expected) => {
    browserPermission(permission);
    expect(await getNotificationPermission()).toBe(expected);
  });
});

describe("requestNotificationPermission", () => {
  const changed = () => {
    const seen = vi.fn();
    window.addEventListener("vorn:notification-permission-changed", seen);
    return seen;
  };

  it.each<[string, Partial<typeof shell>, string[]]>([
    ["default asks natively", { status: "default" }, ["notification_permission_status", "request_native_notification_permission"]],
    ["denied asks nobody", { status: "denied" }, ["notification_permission_status"]],
    ["unsupported asks the service", { status: "unsupported" }, ["notification_permission_status", "plugin:notification|request_permission"]],
    ["a failed status asks the service", { statusFails: true }, ["notification_permission_status", "plugin:notification|request_permission"]],
    [
      "a failed native request falls back to the service",
      { status: "default", nativeRequestOk: false },
      ["notification_permission_status", "request_native_notification_permission", "plugin:notification|request_permission"],
    ],
  ])("in the shell: %s, and announces the change", async (_name, setup, calls) => {
    Object.assign(shell, { desktop: true, ...setup });
    const seen = changed();
    await requestNotificationPermission();
    expect(shell.calls).toEqual(calls);
    expect(seen).toHaveBeenCalledTimes(1);
  });

  it("in a browser asks the browser, and a rejected request still resolves and announces", async () => {
    const request = vi.fn(async (): Promise<NotificationPermission> => {
      throw new Error("blocked");
    });
    browserPermission("default", request);
    const seen = changed();
    await expect(requestNotificationPermission()).resolves.toBeUndefined();
    expect(request).toHaveBeenCalledTimes(1);
    expect(seen).toHaveBeenCalledTimes(1);
  });

  it("without the API only announces", async () => {
    browserPermission(null);
    const seen = changed();
    await requestNotificationPermission();
    expect(seen).toHaveBeenCalledTimes(1);
  });
});

describe("what blocks alerts", () => {
  const clear: BlockingConditions = { permission: "granted", deliverDesktop: true, whatsappLeads: true, manualDnd: false, scheduleOpen: false };
  it.each<[string, Partial<BlockingConditions>, string[], string[]]>([
    ["nothing", {}, [], []],
    ["unsupported and unknown permissions block nothing", { permission: "unsupported" }, [], []],
    ["an unknown permission blocks nothing", { permission: "unknown" }, [], []],
    ["denied", { permission: "denied" }, ["os_denied_hint"], ["permission"]],
    ["not asked yet", { permission: "default" }, ["os_default_hint"], ["permission"]],
    [
      "everything at once, each in its own order",
      { permission: "denied", deliverDesktop: false, whatsappLeads: false, manualDnd: true, scheduleOpen: true },
      ["os_denied_hint", "desktop_disabled_hint", "dnd_manual_hint", "dnd_scheduled_hint"],
      ["permission", "desktop", "whatsapp_leads", "dnd_sched", "dnd_manual"],
    ],
    ["WhatsApp leads off is a diagnostic only", { whatsappLeads: false }, [], ["whatsapp_leads"]],
  ])("%s", (_name, change, hints, items) => {
    const conditions = { ...clear, ...change };
    expect(blockingHints(conditions)).toEqual(hints);
    expect(diagnosticItems(conditions)).toEqual(items);
  });

  it.each([
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64)", "ms-settings:notifications"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", "x-apple.systempreferences:com.apple.preference.notifications"],
  ])("system settings for %s", (agent, url) => {
    expect(systemNotificationSettingsUrl(agent)).toBe(url);
  });
});
