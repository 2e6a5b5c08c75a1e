import {
  AlarmClock,
  Archive,
  AtSign,
  Bell,
  Building2,
  Calendar,
  CalendarClock,
  CheckCheck,
  ClipboardCheck,
  ClipboardList,
  Layers,
  Link,
  ListChecks,
  ListTree,
  MessageCircle,
  MessageSquare,
  NotebookPen,
  Paperclip,
  Repeat,
  Settings,
  TriangleAlert,
  UserCheck,
  UserPlus,
  type LucideIcon,
} from "lucide-react";
import { avatarPalette } from "../../core/components";
import { contextType, type NotificationRecord } from "./records";

interface TypeLook {
  icon: LucideIcon;
  colour: string;
}

const LOOKS: Record<string, TypeLook> = {
  chat: { icon: MessageCircle, colour: "laranja" },
  enterprise: { icon: Building2, colour: "azul" },
  environment: { icon: Layers, colour: "lima" },
  card: { icon: ClipboardCheck, colour: "verde-agua" },
  message_received: { icon: MessageCircle, colour: "azul" },
  chat_mention: { icon: AtSign, colour: "laranja" },
  card_mention: { icon: AtSign, colour: "roxo" },
  comment_mention: { icon: AtSign, colour: "roxo" },
  note_mention: { icon: AtSign, colour: "roxo" },
  responsable_card: { icon: ClipboardList, colour: "roxo" },
  checklist_assigned: { icon: ListChecks, colour: "roxo" },
  subtask_assigned: { icon: ListTree, colour: "roxo" },
  card_status: { icon: Repeat, colour: "verde-agua" },
  card_updated: { icon: NotebookPen, colour: "violeta" },
  card_comment: { icon: MessageSquare, colour: "azul" },
  card_attachment: { icon: Paperclip, colour: "azul" },
  card_due_changed: { icon: CalendarClock, colour: "rosa" },
  deadline_reached: { icon: Calendar, colour: "rosa" },
  card_due: { icon: TriangleAlert, colour: "rosa" },
  recurrent_card: { icon: AlarmClock, colour: "verde" },
  recurrent_assigned: { icon: UserPlus, colour: "verde" },
  promoted: { icon: CheckCheck, colour: "verde" },
  trash_restored: { icon: Archive, colour: "vermelho" },
  role_changed: { icon: Settings, colour: "slate" },
  environment_linked: { icon: Link, colour: "lima" },
  invite: { icon: Building2, colour: "cau" },
  enterprise_invite: { icon: Building2, colour: "cau" },
  invite_accepted: { icon: UserCheck, colour: "cau" },
  whatsapp_lead_message: { icon: MessageCircle, colour: "verde" },
};

/** The icon of a record and the light background it sits on. */
export function notificationLook(record: NotificationRecord): { icon: LucideIcon; background: string; foreground: string } {
  const look = LOOKS[contextType(record)] ?? LOOKS[record.notification_type];
  const entry = look ? avatarPalette.find((e) => e.name === look.colour) : undefined;
  if (!look || !entry) return { icon: Bell, background: "#f1f5f9", foreground: "#475569" };
  return { icon: look.icon, background: entry.light.bg, foreground: entry.light.text };
}
