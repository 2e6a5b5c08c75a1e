import { act, renderHook } from "@testing-library/react";
import type { ChangeEvent } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { bytesToBase64 } from "./base64";
import { acceptToExtensions, fileNameOfPath, typeOfFileName, useNativeFilePicker } from "./file-picker";
import { installStubBridge, type StubBridge } from "./testing/stub-bridge";

let stub: StubBridge | null = null;
afterEach(() => {
  stub?.remove();
  stub = null;
});

describe("file picker tables", () => {
  it.each([
    ["image/*,.pdf", ["png", "jpg", "jpeg", "gif", "webp", "svg", "bmp", "pdf"]],
    [" Image/PNG , image/png, .PNG ", ["png"]],
    ["video/*", ["mp4", "mov", "webm", "avi", "mkv"]],
    ["audio/*,application/pdf", ["mp3", "wav", "ogg", "m4a", "pdf"]],
    ["text/csv, application/*", ["csv"]],
    ["image/svg+xml,image/jpg", ["svg", "jpg"]],
    ["", []],
  ])("accept %j offers %j", (accept, expected) => {
    expect(acceptToExtensions(accept)).toEqual(expected);
  });

  it.each([
    ["photo.JPG", "image/jpeg"],
    ["song.mp3", "application/octet-stream"],
    ["sheet.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"],
    ["clip.mov", "video/quicktime"],
    ["noextension", "application/octet-stream"],
  ])("%s is typed %s", (name, type) => {
    expect(typeOfFileName(name)).toBe(type);
  });

  it.each([
    ["/home/u/a.png", "a.png"],
    ["C:\\Users\\u\\b.pdf", "b.pdf"],
    ["plain.txt", "plain.txt"],
  ])("the name of %s is %s", (path, name) => {
    expect(fileNameOfPath(path)).toBe(name);
  });
});

describe("useNativeFilePicker", () => {
  it("opens the system dialog with the Arquivos filter and reads each chosen file", async () => {
    stub = installStubBridge({
      "plugin:dialog|open": () => ["/home/u/photo.JPG", "/home/u/doc.pdf"],
      "plugin:fs|read_file": (args) => bytesToBase64(new TextEncoder().encode(String(args.path))),
    });
    const onFiles = vi.fn();
    const { result } = renderHook(() => useNativeFilePicker("image/*,.pdf", onFiles, { multiple: true }));
    act(() => result.current.trigger());
    await vi.waitFor(() => expect(onFiles).toHaveBeenCalledTimes(1));
    expect(stub.callsOf("plugin:dialog|open")).toEqual([
      {
        options: {
          multiple: true,
          filters: [{ name: "Arquivos", extensions: ["png", "jpg", "jpeg", "gif", "webp", "svg", "bmp", "pdf"] }],
        },
      },
    ]);
    const files = onFiles.mock.calls[0]![0] as File[];
    expect(files.map((f) => [f.name, f.type])).toEqual([
      ["photo.JPG", "image/jpeg"],
      ["doc.pdf", "application/pdf"],
    ]);
    expect(files[1]!.size).toBe("/home/u/doc.pdf".length);
  });

  it("delivers nothing when the dialog is cancelled or a read fails", async () => {
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    stub = installStubBridge({ "plugin:dialog|open": () => null });
    const onFiles = vi.fn();
    const { result } = renderHook(() => useNativeFilePicker("", onFiles));
    act(() => result.current.trigger());
    await vi.waitFor(() => expect(stub!.callsOf("plugin:dialog|open")).toHaveLength(1));
    expect(stub.callsOf("plugin:dialog|open")[0]).toEqual({ options: { multiple: false } });
    stub.handle("plugin:dialog|open", () => "/home/u/a.png");
    stub.handle("plugin:fs|read_file", () => {
      throw new Error("denied");
    });
    act(() => result.current.trigger());
    await vi.waitFor(() => expect(console.warn).toHaveBeenCalled());
    expect(onFiles).not.toHaveBeenCalled();
  });

  it("clicks the hidden input in a browser and clears it after a choice", () => {
    const onFiles = vi.fn();
    const input = document.createElement("input");
    input.type = "file";
    const click = vi.spyOn(input, "click");
    const { result } = renderHook(() => useNativeFilePicker("image/*", onFiles, { inputRef: { current: input } }));
    act(() => result.current.trigger());
    expect(click).toHaveBeenCalled();
    const file = new File(["x"], "x.png", { type: "image/png" });
    const target = { files: [file], value: "C:\\fakepath\\x.png" };
    act(() => result.current.onInputChange({ target } as unknown as ChangeEvent<HTMLInputElement>));
    expect(onFiles).toHaveBeenCalledWith([file]);
    expect(target.value).toBe("");
    act(() => result.current.onInputChange({ target: { files: [], value: "" } } as unknown as ChangeEvent<HTMLInputElement>));
    expect(onFiles).toHaveBeenCalledTimes(1);
  });
});
