import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { ScreenFailureBoundary, isModuleLoadFailure } from "./ScreenFailureBoundary";

function Failing({ error }: { error: Error }): never {
  throw error;
}

afterEach(cleanup);

describe("a page that fails to render", () => {
  it.each([
    ["Failed to fetch dynamically imported module: http://x/assets/Page-1.js", true],
    ["Importing a module script failed.", true],
    ["Cannot read properties of undefined (reading 'id')", false],
  ])("tells a module that could not load (%s) from other failures", (message, expected) => {
    expect(isModuleLoadFailure(new TypeError(message))).toBe(expected);
  });

  it("says the network kept a module from loading, and reloads only when asked", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const reload = vi.fn();
    render(
      <ScreenFailureBoundary reload={reload}>
        <Failing error={new TypeError("Failed to fetch dynamically imported module: http://x/a.js")} />
      </ScreenFailureBoundary>,
    );
    expect(screen.getByRole("alert").textContent).toContain("Sem conexão para carregar esta tela");
    window.dispatchEvent(new Event("online"));
    expect(reload).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Recarregar" }));
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("offers a reload for any other failure", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    const reload = vi.fn();
    render(
      <ScreenFailureBoundary reload={reload}>
        <Failing error={new Error("boom")} />
      </ScreenFailureBoundary>,
    );
    expect(screen.getByRole("alert").textContent).toContain("Não foi possível mostrar esta tela.");
    fireEvent.click(screen.getByRole("button", { name: "Recarregar" }));
    expect(reload).toHaveBeenCalledTimes(1);
  });
});
