// What a screen reader hears during a drag on the board: the card (or column)
// by name, and the column and position it would land in. Most of the board's
// targets (the gaps between tiles) are not the drag library's, so its own
// lines would only say the card is over no droppable area; these read the
// place the board worked out for the drag instead.
import type { Announcements } from "@dnd-kit/core";

/** A place on the board: a column and, unless the board is sorted, a position (from 1) among its cards. */
export interface SpokenPlace {
  column: string;
  position: number | null;
  count: number;
}

/** The running drag as the board last worked it out. */
export interface SpokenDrag {
  kind: "card" | "column";
  /** The card's title, or the column's name. */
  name: string;
  from: SpokenPlace;
  /** Where it would land now; null off every target. */
  target: SpokenPlace | null;
}

/** The drag told of, kept past the drop for the last line. */
export interface SpokenDrags {
  told(): SpokenDrag | null;
  /** A new drag, from where it starts. */
  start(drag: SpokenDrag): void;
  /** Where the running drag would land now. */
  aim(target: SpokenPlace | null): void;
}

export function createSpokenDrags(): SpokenDrags {
  let drag: SpokenDrag | null = null;
  return {
    told: () => drag,
    start(next) {
      drag = next;
    },
    aim(target) {
      if (drag) drag = { ...drag, target };
    },
  };
}

export type Translate = (key: string, options: { defaultValue: string } & Record<string, unknown>) => string;

type Line = "picked" | "over" | "outside" | "dropped" | "returned" | "cancelled";

// a sorted board places the card by its sort: its lines then name the column alone
const CARD_LINES: Record<Line, [string, string]> = {
  picked: ["drag_card_picked", 'Card "{{name}}" pego na coluna {{column}}, posição {{position}} de {{count}}.'],
  over: ["drag_card_over", 'Card "{{name}}" sobre a coluna {{column}}, posição {{position}} de {{count}}.'],
  outside: ["drag_card_outside", 'Card "{{name}}" fora das colunas.'],
  dropped: ["drag_card_dropped", 'Card "{{name}}" solto na coluna {{column}}, posição {{position}} de {{count}}.'],
  returned: ["drag_card_returned", 'Card "{{name}}" solto sem mudança; continua na coluna {{column}}, posição {{position}} de {{count}}.'],
  cancelled: ["drag_card_cancelled", 'Movimento cancelado. Card "{{name}}" voltou à coluna {{column}}, posição {{position}} de {{count}}.'],
};
const SORTED_CARD_LINES: Partial<Record<Line, [string, string]>> = {
  over: ["drag_card_over_column", 'Card "{{name}}" sobre a coluna {{column}}.'],
  dropped: ["drag_card_dropped_column", 'Card "{{name}}" solto na coluna {{column}}.'],
};
const COLUMN_LINES: Record<Line, [string, string]> = {
  picked: ["drag_column_picked", "Coluna {{name}} pega, posição {{position}} de {{count}}."],
  over: ["drag_column_over", "Coluna {{name}} sobre a posição {{position}} de {{count}}."],
  outside: ["drag_column_outside", "Coluna {{name}} fora do quadro."],
  dropped: ["drag_column_dropped", "Coluna {{name}} solta na posição {{position}} de {{count}}."],
  returned: ["drag_column_returned", "Coluna {{name}} solta sem mudança; continua na posição {{position}} de {{count}}."],
  cancelled: ["drag_column_cancelled", "Movimento cancelado. Coluna {{name}} voltou à posição {{position}} de {{count}}."],
};

/** The lines of the board's drag library, from the drag the board describes when each is told. */
export function boardAnnouncements(current: () => SpokenDrag | null, t: Translate): Announcements {
  const say = (line: Line, place: SpokenPlace | null) => {
    const drag = current();
    if (!drag) return undefined;
    const lines = drag.kind === "card" ? CARD_LINES : COLUMN_LINES;
    const [key, defaultValue] = (drag.kind === "card" && place?.position === null ? SORTED_CARD_LINES[line] : undefined) ?? lines[line];
    return t(key, { defaultValue, name: drag.name, column: place?.column, position: place?.position, count: place?.count });
  };
  const target = () => current()?.target ?? null;
  const from = () => current()?.from ?? null;
  return {
    onDragStart: () => say("picked", from()),
    onDragOver: () => (target() ? say("over", target()) : say("outside", null)),
    onDragEnd: () => (target() ? say("dropped", target()) : say("returned", from())),
    onDragCancel: () => say("cancelled", from()),
  };
}
