import { isSameDay } from "date-fns";
import { useState } from "react";
import { toast } from "../../core/ui/toast";
import { st } from "./ScheduledRow";
import { keepOrFirstSlot, momentOf } from "./scheduled-time";

/**
 * The date and time fields both scheduling dialogs share: another day starts
 * at 07:00, and a time no longer offered moves to the first slot left.
 */
export function useScheduleWhen(start: { date: Date; time: string }) {
  const [date, setDate] = useState<Date | null>(start.date);
  const [time, setTime] = useState(start.time);
  const onDateChange = (next: Date | null) => {
    const now = new Date();
    setDate(next);
    setTime(keepOrFirstSlot(next, next && !isSameDay(next, now) ? "07:00" : time, now));
  };
  return { date, time, onDateChange, onTimeChange: setTime };
}

/** The moment to send at, or null once the person has been told what is wrong. */
export function checkedMoment(hasContent: boolean, when: { date: Date | null; time: string }): Date | null {
  if (!hasContent) {
    toast.error(st("errors.empty", "A mensagem não pode ficar vazia."));
    return null;
  }
  const moment = momentOf(when.date, when.time);
  if (!moment) {
    toast.error(st("errors.invalid_date", "Escolha uma data e hora válidas."));
    return null;
  }
  if (moment.getTime() <= Date.now()) {
    toast.error(st("errors.past_date", "Escolha uma data e hora no futuro."));
    return null;
  }
  return moment;
}
