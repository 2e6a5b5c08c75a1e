import { afterEach, describe, expect, it, vi } from "vitest";
import { installStubBridge, type StubBridge } from "./testing/stub-bridge";

let stub: StubBridge | null = null;
afterEach(() => {
  stub?.remove();
  stub = null;
});

function storeShell(initial: Record<string, unknown>) {
  const values = new Map(Object.entries(initial));
  stub = installStubBridge({
    "plugin:store|load": () => 42,
    "plugin:store|get": (args) => [values.get(String(args.key)) ?? null, values.has(String(args.key))],
    "plugin:store|set": (args) => void values.set(String(args.key), args.value),
    "plugin:store|save": () => null,
  });
  return { stub, values };
}

async function freshStore() {
  vi.resetModules();
  return import("./settings-store");
}

describe("settings store", () => {
  it("loads vorn-app.json once with automatic saving", async () => {
    const { stub } = storeShell({ download_folder: "/home/u/D" });
    const { getAppSetting } = await freshStore();
    expect(await getAppSetting("download_folder")).toBe("/home/u/D");
    expect(await getAppSetting("install_id")).toBeUndefined();
    expect(stub.callsOf("plugin:store|load")).toEqual([{ path: "vorn-app.json", options: { autoSave: true } }]);
    expect(stub.callsOf("plugin:store|get")).toEqual([
      { rid: 42, key: "download_folder" },
      { rid: 42, key: "install_id" },
    ]);
  });

  it("makes the install id once and keeps it", async () => {
    const { stub, values } = storeShell({});
    const { getInstallId } = await freshStore();
    const [a, b] = await Promise.all([getInstallId(), getInstallId()]);
    expect(a).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(b).toBe(a);
    expect(values.get("install_id")).toBe(a);
    expect(stub.callsOf("plugin:store|set")).toHaveLength(1);
    expect(stub.callsOf("plugin:store|save")).toEqual([{ rid: 42 }]);
  });

  it("reads a stored install id without writing", async () => {
    const { stub } = storeShell({ install_id: "0b7d7c0e-3f1a-4b2c-8d9e-1f2a3b4c5d6e" });
    const { getInstallId } = await freshStore();
    expect(await getInstallId()).toBe("0b7d7c0e-3f1a-4b2c-8d9e-1f2a3b4c5d6e");
    expect(stub.callsOf("plugin:store|set")).toEqual([]);
  });

  it("tries loading again after a failed load", async () => {
    const { stub } = storeShell({});
    let fail = true;
    stub.handle("plugin:store|load", () => {
      if (fail) throw new Error("Command plugin:store|load not allowed by ACL");
      return 7;
    });
    const { getAppSetting } = await freshStore();
    await expect(getAppSetting("download_folder")).rejects.toThrow("not allowed by ACL");
    fail = false;
    await expect(getAppSetting("download_folder")).resolves.toBeUndefined();
  });

  it("an unusable store still gives one id for this page load", async () => {
    const { stub } = storeShell({});
    stub.handle("plugin:store|load", () => {
      throw new Error("store broken");
    });
    const { getInstallId } = await freshStore();
    const first = await getInstallId();
    expect(first).toMatch(/^[0-9a-f-]{36}$/);
    expect(await getInstallId()).toBe(first);
    const { getInstallId: nextLoad } = await freshStore();
    expect(await nextLoad()).not.toBe(first);
  });
});
