import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { HelpChannelRow } from "./HelpChannelRow";

afterEach(cleanup);

describe("HelpChannelRow", () => {
  it.each([
    ["https://help.example/artigos", "_blank", "noopener noreferrer"],
    ["HTTP://help.example/", "_blank", "noopener noreferrer"],
    ["mailto:suporte@vorn.test", null, null],
  ])("links %s with target %s", (href, target, rel) => {
    const { container } = render(<HelpChannelRow icon={<span />} tone="blue" title="T" subtitle="S" href={href} />);
    const link = container.querySelector("a")!;
    expect([link.getAttribute("href"), link.getAttribute("target"), link.getAttribute("rel")]).toEqual([href, target, rel]);
    expect(container.querySelector("[data-slot=help-channel-chevron]")).not.toBeNull();
  });

  it.each([
    ["a link and no action: a chevron", { href: "mailto:a@b.c" }, true, false],
    ["no link: a plain block, nothing at the end", {}, false, false],
    ["an action: the action instead of the chevron", { action: <i data-testid="hint" /> }, false, true],
  ])("%s", (_name, props, chevron, action) => {
    const { container } = render(<HelpChannelRow icon={<span />} tone="green" title="T" subtitle="S" {...props} />);
    expect(container.querySelector("[data-slot=help-channel-chevron]") !== null).toBe(chevron);
    expect(container.querySelector("[data-testid=hint]") !== null).toBe(action);
    expect(container.querySelector("a") !== null).toBe("href" in props);
  });
});
