import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { blinkScale, BLINK_STEPS } from "./brand-blink";
import { Button } from "./button";
import { buttonVariants } from "./button-variants";
import { cn } from "./cn";
import { DialogContent, Dialog, DialogTitle } from "./dialog";
import { PaginationLink } from "./pagination";
import { buildTimezoneList, formatOffset, offsetMinutesFromName } from "./timezones";

describe("cn", () => {
  it("drops empty values and lets a later utility override an earlier one", () => {
    expect(cn("px-4 py-2", false, undefined, "px-2")).toBe("py-2 px-2");
    expect(cn("p-3", "px-1")).toBe("p-3 px-1");
    expect(cn(["a", ["b"]], { c: true, d: false }, 0, null)).toBe("a b c");
  });
});

describe("Button", () => {
  it("marks its slot, takes the caller's classes last and sizes icon below icon-sm", () => {
    render(
      <Button size="icon" className="size-12">
        x
      </Button>,
    );
    const button = screen.getByRole("button");
    expect(button.dataset.slot).toBe("button");
    expect(button.className).toContain("size-12");
    expect(button.className).not.toContain("size-7");
    expect(buttonVariants({ size: "icon" })).toContain("size-7");
    expect(buttonVariants({ size: "icon-sm" })).toContain("size-8");
  });

  it("renders its child with asChild", () => {
    render(
      <Button asChild variant="link">
        <a href="/x">link</a>
      </Button>,
    );
    expect(screen.getByRole("link").dataset.slot).toBe("button");
  });
});

describe("DialogContent", () => {
  it("shows the close button by default and not with showCloseButton false", () => {
    const { rerender } = render(
      <Dialog open>
        <DialogContent aria-describedby={undefined}>
          <DialogTitle>T</DialogTitle>
        </DialogContent>
      </Dialog>,
    );
    expect(screen.getByText("Fechar")).toBeTruthy();
    rerender(
      <Dialog open>
        <DialogContent showCloseButton={false} aria-describedby={undefined}>
          <DialogTitle>T</DialogTitle>
        </DialogContent>
      </Dialog>,
    );
    expect(screen.queryByText("Fechar")).toBeNull();
  });

  it("with visualOverlay draws a plain aria-hidden backdrop that still reports clicks", async () => {
    const onOverlayClick = vi.fn();
    render(
      <Dialog open modal={false}>
        <DialogContent visualOverlay onOverlayClick={onOverlayClick} aria-describedby={undefined}>
          <DialogTitle>T</DialogTitle>
        </DialogContent>
      </Dialog>,
    );
    const backdrop = document.querySelector<HTMLElement>("[data-slot=dialog-visual-overlay]");
    expect(backdrop?.getAttribute("aria-hidden")).toBe("true");
    await userEvent.click(backdrop as HTMLElement);
    expect(onOverlayClick).toHaveBeenCalled();
    expect(document.querySelector("[data-slot=dialog-overlay]")).toBeNull();
  });
});

describe("PaginationLink", () => {
  it("marks the active page with aria-current and the outline look", () => {
    render(<PaginationLink isActive href="#3">3</PaginationLink>);
    const link = screen.getByRole("link");
    expect(link.getAttribute("aria-current")).toBe("page");
    expect(link.className).toContain("border");
  });
});

describe("time zones", () => {
  it.each([
    ["GMT-3", -180, "UTC-03:00"],
    ["GMT+5:30", 330, "UTC+05:30"],
    ["GMT", 0, "UTC+00:00"],
  ])("%s is %i minutes (%s)", (name, minutes, text) => {
    expect(offsetMinutesFromName(name)).toBe(minutes);
    expect(formatOffset(minutes)).toBe(text);
  });

  it("sorts by offset, São Paulo after UTC-04:00 zones and before UTC", () => {
    const list = buildTimezoneList(["UTC", "America/Sao_Paulo", "America/Santiago", "America/Caracas"], new Date("2026-07-01T12:00:00Z"));
    const ids = list.map((zone) => zone.id);
    expect(ids.indexOf("America/Caracas")).toBeLessThan(ids.indexOf("America/Sao_Paulo"));
    expect(ids.indexOf("America/Santiago")).toBeLessThan(ids.indexOf("America/Sao_Paulo"));
    expect(ids.at(-1)).toBe("UTC");
    expect(list.find((zone) => zone.id === "America/Sao_Paulo")).toMatchObject({
      label: "Sao Paulo",
      region: "America",
      offset: "UTC-03:00",
      search: "america/sao paulo sao paulo america utc-03:00",
    });
  });
});

describe("brand blink", () => {
  it("closes to its minimum halfway and opens fully at the end", () => {
    expect(blinkScale(0)).toBe(1);
    expect(blinkScale(BLINK_STEPS / 2)).toBe(0.02);
    expect(blinkScale(BLINK_STEPS)).toBe(1);
    expect(blinkScale(6)).toBeCloseTo(0.75);
  });
});
