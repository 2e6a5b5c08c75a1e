import { act, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { lazyPage, preloadableModule, statePage } from "./lazy-page";

const Page = () => <p>the page</p>;

describe("a preloadable page module", () => {
  it("loads once, and once arrived renders its lazy page without the placeholder", async () => {
    const load = vi.fn(() => Promise.resolve({ default: Page }));
    const loader = preloadableModule(load);
    await loader();
    await loader();
    expect(load).toHaveBeenCalledTimes(1);
    render(lazyPage(loader, <p>placeholder</p>));
    // drawn in the first render: nothing suspended
    expect(screen.getByText("the page")).toBeTruthy();
    expect(screen.queryByText("placeholder")).toBeNull();
  });

  it("shows the placeholder while the module travels, and asks again after a failed load", async () => {
    let fail = true;
    const load = vi.fn(() => (fail ? Promise.reject(new Error("offline")) : Promise.resolve({ default: Page })));
    const loader = preloadableModule(load);
    await expect(loader()).rejects.toThrow("offline");
    fail = false;
    render(lazyPage(loader, <p>placeholder</p>));
    expect(screen.getByText("placeholder")).toBeTruthy();
    await act(async () => {});
    expect(await screen.findByText("the page")).toBeTruthy();
    expect(load).toHaveBeenCalledTimes(2);
  });

  it("as a state page draws an arrived module in its first render, else its placeholder until the module is in", async () => {
    const loader = preloadableModule(() => Promise.resolve({ default: Page }));
    const first = render(statePage(loader, <p>placeholder</p>));
    expect(screen.getByText("placeholder")).toBeTruthy();
    expect(await screen.findByText("the page")).toBeTruthy();
    first.unmount();
    render(statePage(loader, <p>placeholder</p>));
    expect(screen.getByText("the page")).toBeTruthy();
    expect(screen.queryByText("placeholder")).toBeNull();
  });
});
