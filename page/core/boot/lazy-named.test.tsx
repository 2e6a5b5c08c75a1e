import { act, cleanup, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { lazyPart } from "./lazy-named";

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
});
