import { addDays, isSameDay, startOfDay } from "date-fns";
import { CalendarDays, Loader2 } from "lucide-react";
import { useState, type DragEvent, type ReactNode } from "react";
import { i18n } from "../../core/translations";
import { Button } from "../../core/ui/button";
import { Calendar } from "../../core/ui/calendar";
import { cn } from "../../core/ui/cn";
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "../../core/ui/dialog";
import { Label, Textarea } from "../../core/ui/form-controls";
import { Popover, PopoverContent, PopoverTrigger } from "../../core/ui/popover";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../core/ui/select";
import { timeSlotsFor } from "./scheduled-time";

export interface ScheduleMessageDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: string;
  description?: string;
  text: string;
  onTextChange: (text: string) => void;
  textPlaceholder?: string;
  date: Date | null;
  onDateChange: (date: Date | null) => void;
  time: string;
  onTimeChange: (time: string) => void;
  onSave: () => void;
  saveLabel: string;
  isSaving?: boolean;
  onCancel: () => void;
  cancelLabel: string;
  onDragOver?: (event: DragEvent<HTMLDivElement>) => void;
  onDragLeave?: (event: DragEvent<HTMLDivElement>) => void;
  onDrop?: (event: DragEvent<HTMLDivElement>) => void;
  dragOverlay?: ReactNode;
  className?: string;
  /** The caller's attachment area. */
  children?: ReactNode;
}

const t = (key: string, fallback: string) => i18n.t(`chat_page.scheduled.${key}`, fallback);

function dateLabel(date: Date | null, now: Date): string {
  if (!date) return t("date.pick", "Selecione a data");
  if (isSameDay(date, now)) return t("date.today", "Hoje");
  if (isSameDay(date, addDays(now, 1))) return t("date.tomorrow", "Amanhã");
  return new Intl.DateTimeFormat(i18n.language || "pt-BR", { day: "numeric", month: "short" }).format(date);
}

/** A message's text and the day and quarter hour it goes out, with the caller's attachments. */
export function ScheduleMessageDialog(props: ScheduleMessageDialogProps) {
  const { open, onOpenChange, title, description, text, onTextChange, date, time, isSaving = false } = props;
  const [calendarOpen, setCalendarOpen] = useState(false);
  const now = new Date();
  const today = startOfDay(now);
  const todayGone = timeSlotsFor(today, now).length === 0;
  const slots = timeSlotsFor(date, now);
  return (
    <Dialog open={open} onOpenChange={(next) => !isSaving && onOpenChange(next)}>
      <DialogContent data-slot="schedule-message-dialog" className={cn("sm:max-w-lg", props.className)}>
        <div className="relative grid gap-4" onDragOver={props.onDragOver} onDragLeave={props.onDragLeave} onDrop={props.onDrop}>
          <DialogHeader>
            <DialogTitle>{title}</DialogTitle>
            {description ? <DialogDescription>{description}</DialogDescription> : null}
          </DialogHeader>
          <div className="grid gap-2">
            <Label htmlFor="schedule-text">{t("text_label", "Mensagem")}</Label>
            <Textarea
              id="schedule-text"
              value={text}
              onChange={(event) => onTextChange(event.target.value)}
              placeholder={props.textPlaceholder ?? t("text_placeholder", "Digite a mensagem...")}
              rows={4}
            />
          </div>
          {props.children}
          <div className="grid gap-2">
            <Label>{t("send_at", "Enviar em")}</Label>
            <div className="flex gap-2">
              <Popover open={calendarOpen} onOpenChange={setCalendarOpen}>
                <PopoverTrigger asChild>
                  <Button type="button" variant="outline" data-slot="schedule-date" className="flex-1 justify-start gap-2 font-normal">
                    <CalendarDays className="size-4" aria-hidden="true" />
                    {dateLabel(date, now)}
                  </Button>
                </PopoverTrigger>
                <PopoverContent className="w-auto p-0" align="start">
                  <Calendar
                    mode="single"
                    selected={date ?? undefined}
                    defaultMonth={date ?? today}
                    disabled={(day) => day < today || (todayGone && isSameDay(day, today))}
                    onSelect={(day) => {
                      props.onDateChange(day ? startOfDay(day) : null);
                      setCalendarOpen(false);
                    }}
                  />
                </PopoverContent>
              </Popover>
              <Select value={time || undefined} onValueChange={props.onTimeChange}>
                <SelectTrigger data-slot="schedule-time" className="w-32" aria-label={t("time_placeholder", "Horário")}>
                  <SelectValue placeholder={t("time_placeholder", "Horário")} />
                </SelectTrigger>
                <SelectContent className="max-h-64">
                  {slots.map((slot) => (
                    <SelectItem key={slot.value} value={slot.value}>
                      {slot.label}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
          </div>
          <DialogFooter>
            <Button type="button" variant="outline" onClick={props.onCancel} disabled={isSaving}>
              {props.cancelLabel}
            </Button>
            <Button type="button" onClick={props.onSave} disabled={isSaving}>
              {isSaving ? <Loader2 className="size-4 animate-spin" aria-hidden="true" /> : null}
              {props.saveLabel}
            </Button>
          </DialogFooter>
          {props.dragOverlay}
        </div>
      </DialogContent>
    </Dialog>
  );
}
