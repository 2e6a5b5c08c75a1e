import { act, render, renderHook, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { format } from "date-fns";
import { afterEach, describe, expect, it, vi } from "vitest";
import { dateRangePresets } from "./date-presets";
import { DateRangePicker } from "./DateRangePicker";
import { useDatePresets } from "./use-today";

const t = (key: string, fallback?: string) => ({ this_month: "Este mês" })[key] ?? fallback ?? key;

afterEach(() => vi.useRealTimers());

describe("useDatePresets", () => {
  it("computes the presets again when the day turns under an open page", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: false });
    vi.setSystemTime(new Date(2024, 4, 15, 23, 59, 30));
    const { result } = renderHook(() => useDatePresets());
    const today = () => format(result.current.find((p) => p.id === "today")!.from, "yyyy-MM-dd");
    expect(today()).toBe("2024-05-15");
    await act(async () => {
      await vi.advanceTimersByTimeAsync(61_000);
    });
    expect(today()).toBe("2024-05-16");
  });
});

describe("DateRangePicker", () => {
  it("names the preset equal to its value", () => {
    render(<DateRangePicker fromStr="2024-05-01" toStr="2024-05-31" onChange={() => undefined} presets={dateRangePresets(new Date(2024, 4, 20))} formatRange={() => "faixa"} t={t} />);
    expect(screen.getByRole("button", { name: /Este mês/ })).toBeTruthy();
  });

  it("keeps days after the limit from being picked and writes the picked day", async () => {
    const onChange = vi.fn();
    const user = userEvent.setup();
    const today = new Date();
    const tomorrow = new Date(today.getFullYear(), today.getMonth(), today.getDate() + 1);
    render(<DateRangePicker fromStr="" toStr="" onChange={onChange} disableAfter={today} formatRange={() => "faixa"} t={t} />);
    await user.click(screen.getByRole("button", { name: /Selecione uma data/ }));
    const day = (date: Date) => document.querySelector<HTMLButtonElement>(`[data-day="${format(date, "yyyy-MM-dd")}"] button`);
    // tomorrow may sit in the next month, outside the grid: then it cannot be picked either
    expect(day(tomorrow)?.disabled ?? true).toBe(true);
    await user.click(day(today)!);
    expect(onChange).toHaveBeenCalledWith(format(today, "yyyy-MM-dd"), expect.any(String));
  });
});
