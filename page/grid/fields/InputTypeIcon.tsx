// One glyph per group of field types; every unknown word gets the text glyph.
import { Calendar, CalendarClock, CheckSquare, ChevronDownSquare, CircleDollarSign, Hash, Link2, Paperclip, Type, Waypoints, type LucideIcon } from "lucide-react";

const GLYPHS: Record<string, LucideIcon> = {
  number: Hash,
  currency: CircleDollarSign,
  link: Link2,
  url: Link2,
  date: Calendar,
  datetime: CalendarClock,
  "datetime-local": CalendarClock,
  date_time: CalendarClock,
  select: ChevronDownSquare,
  file: Paperclip,
  checkbox: CheckSquare,
  relation: Waypoints,
};

export function InputTypeIcon({ type, className }: { type: string; className?: string }) {
  const Glyph = GLYPHS[type.trim().toLowerCase()] ?? (type.trim().toLowerCase() === "relatition" ? Waypoints : Type);
  return <Glyph aria-hidden="true" data-type-icon={type} className={className} />;
}
