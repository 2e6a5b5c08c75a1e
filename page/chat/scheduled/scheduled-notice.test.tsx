import { act, render, renderHook, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { ScheduledNoticeProvider } from "./ScheduledNoticeProvider";
import { useScheduledNotice } from "./scheduled-notice";
import { editStart } from "./ScheduledEditDialog";

function Probe({ onReady }: { onReady: (notice: ReturnType<typeof useScheduledNotice>) => void }) {
  const notice = useScheduledNotice();
  onReady(notice);
  return <span>{[...notice.dismissed].join(",") || "none"}</span>;
}

describe("the scheduled notice", () => {
  it("stays closed for a chat until the next scheduling there", () => {
    let notice!: ReturnType<typeof useScheduledNotice>;
    render(
      <ScheduledNoticeProvider>
        <Probe onReady={(value) => (notice = value)} />
      </ScheduledNoticeProvider>,
    );
    act(() => notice.dismissNotice("7"));
    expect(screen.getByText("7")).toBeTruthy();
    act(() => notice.showNotice("8"));
    expect(screen.getByText("7")).toBeTruthy();
    act(() => notice.showNotice("7"));
    expect(screen.getByText("none")).toBeTruthy();
  });

  it("is refused outside its provider", () => {
    expect(() => renderHook(() => useScheduledNotice())).toThrow("useScheduledNotice must be used within ScheduledNoticeProvider");
  });
});

describe("the edit's starting time", () => {
  const at = (d: number, h: number, m: number) => new Date(2026, 2, d, h, m);
  it.each([
    ["a time still ahead, at its nearest quarter", at(2, 14, 7), at(2, 10, 20), [2, "14:00"]],
    ["a failed one in the past starts from now, at the first quarter still ahead", at(1, 9, 0), at(2, 10, 20), [2, "10:30"]],
    ["now rounding down to a slot already gone takes the next one", at(1, 9, 0), at(2, 10, 5), [2, "10:15"]],
    ["late at night the rounding carries to tomorrow", at(1, 9, 0), at(2, 23, 56), [3, "00:00"]],
  ])("%s", (_, scheduled, now, [day, time]) => {
    const start = editStart({ scheduled_at: scheduled.toISOString() }, now);
    expect([start.date.getDate(), start.time]).toEqual([day, time]);
  });
});
