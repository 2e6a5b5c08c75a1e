import { afterEach, describe, expect, it, vi } from "vitest";
import {
  getIdleSeconds,
  notificationPermissionStatus,
  playNotificationSound,
  removeDeliveredNotifications,
  requestNativeNotificationPermission,
  sendChatNotification,
  setDockBadge,
} from "./shell-commands";
import { installStubBridge, type StubBridge } from "./testing/stub-bridge";

let stub: StubBridge | null = null;
afterEach(() => {
  stub?.remove();
  stub = null;
  vi.restoreAllMocks();
});

const fails = () => {
  throw new Error("Command x not found");
};
const request = { title: "t", body: "b", route: "/c/x/chat/1", identifier: "chat-1", threadId: "1" };

describe("native commands and their fallbacks", () => {
  it.each([
    ["shell plays the sound", () => true, true],
    ["shell has no sound", () => false, false],
    ["call fails", fails, false],
  ])("playNotificationSound when the %s", async (_, answer, expected) => {
    stub = installStubBridge({ play_notification_sound: answer });
    expect(await playNotificationSound()).toBe(expected);
  });

  it.each([
    [12.345, 12.345],
    [0, 0],
    [-1, null],
    ["12", null],
  ])("getIdleSeconds reads %j as %j", async (answer, expected) => {
    stub = installStubBridge({ get_idle_seconds: () => answer });
    expect(await getIdleSeconds()).toBe(expected);
  });

  it("getIdleSeconds passes a failure on, so the caller waits for the next poll", async () => {
    stub = installStubBridge({ get_idle_seconds: fails });
    await expect(getIdleSeconds()).rejects.toThrow("not found");
  });

  it.each([
    ["granted", "granted"],
    ["denied", "denied"],
    ["unsupported", "unsupported"],
    ["provisional", "provisional"],
  ])("notificationPermissionStatus passes %s on", async (answer, expected) => {
    stub = installStubBridge({ notification_permission_status: () => answer });
    expect(await notificationPermissionStatus()).toBe(expected);
  });

  it("notificationPermissionStatus is unknown when the call fails", async () => {
    stub = installStubBridge({ notification_permission_status: fails });
    expect(await notificationPermissionStatus()).toBe("unknown");
  });

  it.each([
    ["shown by the shell", () => true, true],
    ["left to the page", () => false, false],
    ["failing", fails, false],
  ])("sendChatNotification %s", async (_, answer, expected) => {
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    stub = installStubBridge({ send_chat_notification: answer });
    expect(await sendChatNotification(request)).toBe(expected);
    expect(stub.callsOf("send_chat_notification")).toEqual([request]);
  });

  it("sends the badge and the removal, and ignores their failures", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    stub = installStubBridge({ set_dock_badge: fails, remove_delivered_notifications: fails });
    await expect(setDockBadge("3")).resolves.toBeUndefined();
    await expect(removeDeliveredNotifications("chat-1")).resolves.toBeUndefined();
    expect(stub.callsOf("remove_delivered_notifications")).toEqual([{ identifiers: ["chat-1"] }]);
    expect(warn).toHaveBeenCalledWith("set_dock_badge failed:", expect.any(Error));
  });

  it("requestNativeNotificationPermission tells whether the request was made", async () => {
    stub = installStubBridge({ request_native_notification_permission: () => false });
    expect(await requestNativeNotificationPermission()).toBe(true);
    stub.handle("request_native_notification_permission", fails);
    expect(await requestNativeNotificationPermission()).toBe(false);
  });

  it("answers without asking in a browser", async () => {
    expect(await playNotificationSound()).toBe(false);
    expect(await sendChatNotification(request)).toBe(false);
    expect(await getIdleSeconds()).toBeNull();
    expect(await notificationPermissionStatus()).toBe("unsupported");
    expect(await requestNativeNotificationPermission()).toBe(false);
  });
});
