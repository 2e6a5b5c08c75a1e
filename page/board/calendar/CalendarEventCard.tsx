// The tile of a card in the calendar grid, with a hover card that names its
// environment and column and opens the card.
import type { EventContentArg } from "@fullcalendar/core";
import { ExternalLink, Lock, Repeat } from "lucide-react";
import { useEffect, useRef, useState, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { safeImageSrc } from "../../core/links";
import { cn, Popover, PopoverAnchor, PopoverContent } from "../../core/ui";
import { useEnvironmentContext } from "../../environments";
import type { CalendarEnvironment, CalendarEventProps } from "./calendar-events";
import { useOpenCalendarEvent } from "./open-event";

const PRIVATE_GREY = "#71717a";
const OPEN_DELAY_MS = 150;
const CLOSE_DELAY_MS = 120;

/** The tile's colour: grey for a private card, else its environment's, else the current environment's. */
export function eventColor(props: CalendarEventProps, current: CalendarEnvironment | null | undefined): string {
  if (props.card.private) return PRIVATE_GREY;
  return props.card.environemnt?.color || current?.color || PRIVATE_GREY;
}

/** An environment's picture: an image when it is an address the page may load, else its text (an emoji), else a dot. */
export function EnvironmentMark({ environment }: { environment: CalendarEnvironment | null | undefined }) {
  const photo = environment?.photo ?? "";
  if (photo.includes("/") || photo.includes("http")) {
    const src = safeImageSrc(photo);
    if (src) return <img src={src} alt="" className="size-4 rounded object-cover" />;
  } else if (photo.trim() !== "") {
    return <span aria-hidden="true">{photo}</span>;
  }
  return <span aria-hidden="true" className="inline-block size-2.5 rounded-full" style={{ backgroundColor: environment?.color || "#a1a1aa" }} />;
}

/**
 * The tile itself stays light (a month can hold a thousand): the hover card,
 * with its popover and the open call, mounts only while the pointer is on it.
 */
export function CalendarEventCard({ arg }: { arg: EventContentArg }) {
  if ((arg.event.extendedProps as CalendarEventProps).moreCount !== undefined) {
    return (
      <div data-slot="calendar-more" className="w-full cursor-pointer truncate rounded-md px-1.5 py-0.5 text-xs font-medium text-gray-600 hover:bg-gray-100">
        {arg.event.title}
      </div>
    );
  }
  return <CardTileContent arg={arg} />;
}

function CardTileContent({ arg }: { arg: EventContentArg }) {
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const props = arg.event.extendedProps as CalendarEventProps;
  const color = eventColor(props, environment);
  const timeGrid = arg.view.type.startsWith("timeGrid");
  const block = timeGrid && !arg.event.allDay;
  const [hovered, setHovered] = useState(false);
  const tile = useRef<HTMLDivElement>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const enter = () => {
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setHovered(true), OPEN_DELAY_MS);
  };
  const leave = () => {
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setHovered(false), CLOSE_DELAY_MS);
  };
  const icons = (
    <>
      {props.card.private ? <Lock className="size-3 shrink-0" aria-label={t("private", "Privado")} /> : null}
      {props.isRecurrent ? <Repeat className="size-3 shrink-0" aria-label={t("recurrence_label", "Recorrência")} /> : null}
    </>
  );

  return (
    <>
      <div
        ref={tile}
        data-slot="calendar-event"
        data-recurrent={props.isRecurrent || undefined}
        onPointerEnter={enter}
        onPointerLeave={leave}
        className={cn(
          "flex h-full w-full min-w-0 overflow-hidden rounded-md border-l-[3px] px-1.5 text-xs",
          block ? "flex-col justify-start py-0.5" : "items-center gap-1 py-0.5",
          props.calendarType === "due_date" && !props.isRecurrent ? "cursor-grab" : "cursor-pointer",
        )}
        style={{ backgroundColor: `${color}1f`, color, borderLeftColor: color }}
      >
        {block ? (
          <>
            <span className="flex min-w-0 items-center gap-1 font-medium">
              {icons}
              <span className="truncate">{arg.event.title}</span>
            </span>
            <span className="truncate opacity-80">{arg.timeText}</span>
          </>
        ) : (
          <>
            {timeGrid && arg.timeText ? <b className="shrink-0">{arg.timeText}</b> : null}
            {icons}
            <span className="truncate font-medium">{arg.event.title}</span>
          </>
        )}
      </div>
      {hovered ? (
        <EventHoverCard
          anchor={tile}
          title={arg.event.title}
          props={props}
          onClose={() => setHovered(false)}
          onEnter={() => clearTimeout(timer.current)}
          onLeave={leave}
        />
      ) : null}
    </>
  );
}

interface EventHoverCardProps {
  anchor: RefObject<HTMLDivElement | null>;
  title: string;
  props: CalendarEventProps;
  onClose: () => void;
  onEnter: () => void;
  onLeave: () => void;
}

function EventHoverCard({ anchor, title, props, onClose, onEnter, onLeave }: EventHoverCardProps) {
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const open = useOpenCalendarEvent();
  const shownEnvironment = props.card.environemnt?.name ? props.card.environemnt : props.card.private ? null : environment;
  return (
    <Popover open onOpenChange={(next) => (next ? undefined : onClose())}>
      <PopoverAnchor virtualRef={anchor} />
      <PopoverContent
        side="top"
        className="w-[200px] p-2 text-xs"
        onOpenAutoFocus={(event) => event.preventDefault()}
        onPointerEnter={onEnter}
        onPointerLeave={onLeave}
      >
        <div className="flex items-start gap-2">
          <span className="min-w-0 flex-1 font-semibold break-words text-gray-900 dark:text-gray-100">{title}</span>
          <button
            type="button"
            aria-label={t("open_task", "Abrir tarefa")}
            title={t("open_task", "Abrir tarefa")}
            className="grid size-6 shrink-0 place-items-center rounded-full border border-gray-200 text-gray-600 hover:bg-gray-100"
            onClick={() => {
              onClose();
              void open({ title, extendedProps: props }, { inAddress: true });
            }}
          >
            <ExternalLink className="size-3" aria-hidden="true" />
          </button>
        </div>
        {shownEnvironment ? (
          <div className="mt-1.5 flex min-w-0 items-center gap-1 text-gray-600">
            <EnvironmentMark environment={shownEnvironment} />
            <span className="truncate">{shownEnvironment.name}</span>
            {props.card.pipeline_name ? (
              <>
                <span aria-hidden="true">›</span>
                <span className="truncate">{props.card.pipeline_name}</span>
              </>
            ) : null}
          </div>
        ) : null}
        {props.card.private ? <div className="mt-1 text-gray-500">{t("private", "Privado")}</div> : null}
      </PopoverContent>
    </Popover>
  );
}
