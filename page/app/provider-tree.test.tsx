import { describe, expect, it } from "vitest";
import { cleanup, render } from "@testing-library/react";
import type { ReactNode } from "react";
import { FRAME_SLOTS, SIGNED_IN_SLOTS, type ProviderEntry } from "../core/boot/provider-slots";
import { stackProviders } from "./provider-tree";

function wrapper(name: string) {
  return function Wrapper({ children }: { children: ReactNode }) {
    return <div data-name={name}>{children}</div>;
  };
}

function leaf(name: string) {
  return function Leaf() {
    return <span data-name={name} />;
  };
}

/** The tree as nested names, outermost first. */
function shape(element: Element): unknown[] {
  return Array.from(element.children).map((child) => {
    const name = child.getAttribute("data-name");
    return child.children.length > 0 ? { [name ?? "?"]: shape(child) } : name;
  });
}

describe("provider tree", () => {
  it("stacks entries in the fixed slot order whatever the order they come in", () => {
    const entries: ProviderEntry[] = [
      { slot: "chat", provider: wrapper("chat") },
      { slot: "link-interceptor", sibling: leaf("links") },
      { slot: "auth", provider: wrapper("auth") },
      { slot: "router", provider: wrapper("router") },
      { slot: "enterprise", provider: wrapper("enterprise") },
    ];
    const { container } = render(<>{stackProviders(entries, <span data-name="shell" />)}</>);
    expect(shape(container)).toEqual([{ router: ["links", { auth: [{ enterprise: [{ chat: ["shell"] }] }] }] }]);
    cleanup();
  });

  it("refuses two entries in one slot", () => {
    const twice: ProviderEntry[] = [
      { slot: "auth", provider: wrapper("a") },
      { slot: "auth", provider: wrapper("b") },
    ];
    expect(() => stackProviders(twice, null)).toThrow('two providers in the slot "auth"');
  });

  it("stacks the frame and the signed-in application apart, each refusing the other's slots", () => {
    const { container } = render(
      <>
        {stackProviders(
          [
            { slot: "auth", provider: wrapper("auth") },
            { slot: "router", provider: wrapper("router") },
          ],
          stackProviders([{ slot: "enterprise", provider: wrapper("enterprise") }, { slot: "query-cache", provider: wrapper("cache") }], <span data-name="shell" />, SIGNED_IN_SLOTS),
          FRAME_SLOTS,
        )}
      </>,
    );
    expect(shape(container)).toEqual([{ router: [{ auth: [{ cache: [{ enterprise: ["shell"] }] }] }] }]);
    cleanup();
    expect(() => stackProviders([{ slot: "auth", provider: wrapper("auth") }], null, SIGNED_IN_SLOTS)).toThrow('the slot "auth" is not stacked here');
    expect(() => stackProviders([{ slot: "chat", provider: wrapper("chat") }], null, FRAME_SLOTS)).toThrow('the slot "chat" is not stacked here');
  });
});
