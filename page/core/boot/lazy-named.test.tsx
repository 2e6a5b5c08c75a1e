import { act, cleanup, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { holdPartLoadsUntil, lazyPart } from "./lazy-named";

afterEach(cleanup);

describe("a lazily loaded part", () => {
  it.each([
    ["draws nothing while its module loads", undefined, ""],
    ["draws the fallback its host names while its module loads", <p key="f">stand-in</p>, "stand-in"],
  ])("%s, then the part in its place", async (_, fallback, shownWhileLoading) => {
    let loaded!: (module: { Part: () => ReactNode }) => void;
    const Part = lazyPart(() => new Promise<{ Part: () => ReactNode }>((resolve) => (loaded = resolve)), "Part");
    const { container } = render(<Part fallback={fallback} />);
    expect(container.textContent).toBe(shownWhileLoading);
    await act(async () => loaded({ Part: () => <p>part</p> }));
    expect(await screen.findByText("part")).toBeTruthy();
    expect(container.textContent).toBe("part");
  });

  it("first rendered while parts are held, downloads once the hold ends; later ones at once", async () => {
    let release!: () => void;
    holdPartLoadsUntil(new Promise<void>((resolve) => (release = resolve)));
    const module = { Part: () => <p>part</p> };
    const load = vi.fn(() => Promise.resolve(module));
    const Held = lazyPart(load, "Part");
    const { container } = render(<Held />);
    await act(async () => undefined);
    expect(load).not.toHaveBeenCalled();
    expect(container.textContent).toBe("");
    await act(async () => release());
    expect(await screen.findByText("part")).toBeTruthy();
    expect(load).toHaveBeenCalledTimes(1);

    const later = vi.fn(() => Promise.resolve(module));
    const Later = lazyPart(later, "Part");
    render(<Later />);
    expect(later).toHaveBeenCalledTimes(1);
  });
});
