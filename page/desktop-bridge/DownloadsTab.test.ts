import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { createElement } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { installStubBridge, type StubBridge } from "./testing/stub-bridge";

const toast = vi.hoisted(() => ({ success: vi.fn(), error: vi.fn(), loading: vi.fn() }));
vi.mock("../core/ui/toast", () => ({ toast }));
// The translations load over HTTP and suspend; the Portuguese defaults stand in.
vi.mock("react-i18next", async (original) => ({
  ...(await original<object>()),
  useTranslation: () => ({ t: (_key: string, fallback: string) => fallback }),
}));

const { DownloadsTab } = await import("./DownloadsTab");

let stub: StubBridge | null = null;
afterEach(() => {
  cleanup();
  stub?.remove();
  stub = null;
  toast.success.mockReset();
  toast.error.mockReset();
});

function shellWithFolder(picked: unknown) {
  const values = new Map<string, unknown>();
  stub = installStubBridge({
    "plugin:store|load": () => 1,
    "plugin:store|get": (args) => [values.get(String(args.key)) ?? null, values.has(String(args.key))],
    "plugin:store|set": (args) => void values.set(String(args.key), args.value),
    "plugin:store|save": () => null,
    "plugin:path|resolve_directory": () => "/home/u/Downloads",
    "plugin:dialog|open": () => picked,
  });
  return values;
}

describe("DownloadsTab", () => {
  it("shows the current folder and stores a newly chosen one", async () => {
    const values = shellWithFolder("/home/u/Chosen");
    render(createElement(DownloadsTab));
    const box = await screen.findByDisplayValue("/home/u/Downloads");
    fireEvent.click(screen.getByRole("button", { name: /Escolher pasta/ }));
    await waitFor(() => expect(box).toHaveProperty("value", "/home/u/Chosen"));
    expect(values.get("download_folder")).toBe("/home/u/Chosen");
    expect(stub!.callsOf("plugin:dialog|open")).toEqual([
      { options: { directory: true, multiple: false, defaultPath: "/home/u/Downloads" } },
    ]);
    expect(toast.success).toHaveBeenCalledWith("Pasta de downloads atualizada");
  });

  it("changes nothing when the dialog is cancelled", async () => {
    const values = shellWithFolder(null);
    render(createElement(DownloadsTab));
    await screen.findByDisplayValue("/home/u/Downloads");
    fireEvent.click(screen.getByRole("button", { name: /Escolher pasta/ }));
    await waitFor(() => expect(stub!.callsOf("plugin:dialog|open")).toHaveLength(1));
    expect(values.has("download_folder")).toBe(false);
    expect(toast.success).not.toHaveBeenCalled();
  });

  it("renders nothing in a browser", () => {
    const { container } = render(createElement(DownloadsTab));
    expect(container.innerHTML).toBe("");
  });
});
