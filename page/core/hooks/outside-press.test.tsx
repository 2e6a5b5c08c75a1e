import { act, fireEvent, render, screen } from "@testing-library/react";
import { useRef, useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useCloseOnOutsidePointer, useOutsideClick } from "./outside-press";

function Panel({ onClose }: { onClose: () => void }) {
  const [open, setOpen] = useState(false);
  const panel = useRef<HTMLDivElement>(null);
  useCloseOnOutsidePointer(
    open,
    () => {
      onClose();
      setOpen(false);
    },
    panel,
    { ignoreSelector: "[data-ignore]" },
  );
  return (
    <div>
      <button onPointerDown={() => setOpen(true)}>open</button>
      {open && (
        <div ref={panel}>
          <span>inside</span>
        </div>
      )}
      <span data-ignore>
        <b>ignored</b>
      </span>
      <span>outside</span>
    </div>
  );
}

describe("useCloseOnOutsidePointer", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("ignores the press that opened it, presses inside and inside the ignored selector", () => {
    const onClose = vi.fn();
    render(<Panel onClose={onClose} />);
    fireEvent.pointerDown(screen.getByText("open"));
    act(() => vi.runOnlyPendingTimers());
    fireEvent.pointerDown(screen.getByText("inside"));
    fireEvent.pointerDown(screen.getByText("ignored"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.pointerDown(screen.getByText("outside"));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByText("inside")).toBeNull();
  });
});

function Box({ onOutside }: { onOutside: () => void }) {
  const box = useRef<HTMLDivElement>(null);
  useOutsideClick(box, onOutside);
  return (
    <div>
      <div ref={box}>box</div>
      <div data-slot="popover-content">floating</div>
      <div>elsewhere</div>
    </div>
  );
}

describe("useOutsideClick", () => {
  it("calls back for a press outside the element and outside the kit's floating content", () => {
    const onOutside = vi.fn();
    render(<Box onOutside={onOutside} />);
    fireEvent.mouseDown(screen.getByText("box"));
    fireEvent.mouseDown(screen.getByText("floating"));
    expect(onOutside).not.toHaveBeenCalled();
    fireEvent.mouseDown(screen.getByText("elsewhere"));
    expect(onOutside).toHaveBeenCalledTimes(1);
  });
});
