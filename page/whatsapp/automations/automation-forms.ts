import type { WpAutomation } from "../api/wp-admin-records";

export const AUTOMATION_TYPES = ["out_of_hours", "welcome", "re_engagement", "absence", "no_return"] as const;
export type AutomationType = (typeof AUTOMATION_TYPES)[number];
export type NoReturnAction = "message" | "move" | "message_then_move";

export interface Step {
  localId: string;
  days: number;
  message: string;
}

export interface AutomationForms {
  out_of_hours: { start: string; end: string; days: boolean[]; message: string };
  welcome: { message: string };
  re_engagement: { steps: Step[] };
  absence: { message: string };
  no_return: { action: NoReturnAction; hours: number; attempts: number; message: string; pipeline_id: number | null; grace_hours: number };
}

/** The default texts, in the user's language through `t`. */
export type DefaultText = (key: string, text: string) => string;

/** Sunday first: Monday to Friday on. */
export const DEFAULT_WEEK = [false, true, true, true, true, true, false];

let stepSeed = 0;
const newStep = (days: number, message: string): Step => ({ localId: `step-${(stepSeed += 1)}`, days, message });

export function defaultForms(text: DefaultText): AutomationForms {
  return {
    out_of_hours: {
      start: "09:00",
      end: "18:00",
      days: [...DEFAULT_WEEK],
      message: text("wpp_auto_default_out_of_hours_msg", "Olá! No momento estamos fora do horário de atendimento. Retornaremos sua mensagem assim que possível. 😊"),
    },
    welcome: { message: text("wpp_auto_default_welcome_msg", "Olá! 👋 Seja bem-vindo(a)! Em que podemos ajudar você hoje?") },
    re_engagement: {
      steps: [newStep(3, text("wpp_auto_default_reengage_msg", "Oi! Notamos que faz um tempinho desde a nossa última conversa. Posso ajudar em mais alguma coisa?"))],
    },
    absence: { message: text("wpp_auto_default_absence_msg", "Recebemos sua mensagem! Em instantes um de nossos atendentes vai falar com você. 🙏") },
    no_return: {
      action: "message",
      hours: 24,
      attempts: 3,
      message: text("wpp_auto_default_no_return_msg", "Olá! Notamos que ficou sem retornar há um tempo. Ainda posso ajudar?"),
      pipeline_id: null,
      grace_hours: 24,
    },
  };
}

const str = (value: unknown, fallback: string) => (typeof value === "string" ? value : fallback);
const whole = (value: unknown, fallback: number) => (typeof value === "number" && Number.isFinite(value) ? value : fallback);
const isAction = (value: unknown): value is NoReturnAction => value === "message" || value === "move" || value === "message_then_move";

/** Every returned automation over the defaults, field by field; the switches off for types not returned. */
export function readAutomations(list: readonly WpAutomation[], text: DefaultText): { forms: AutomationForms; enabled: Record<AutomationType, boolean>; legacyNoReturn: boolean } {
  const forms = defaultForms(text);
  const enabled = Object.fromEntries(AUTOMATION_TYPES.map((type) => [type, false])) as Record<AutomationType, boolean>;
  let legacyNoReturn = false;
  for (const automation of list) {
    const c = automation.config;
    switch (automation.type) {
      case "out_of_hours": {
        const d = forms.out_of_hours;
        const days = Array.isArray(c.days) && c.days.length === 7 && c.days.every((day) => typeof day === "boolean") ? (c.days as boolean[]) : d.days;
        forms.out_of_hours = { start: str(c.start, d.start), end: str(c.end, d.end), days: [...days], message: str(c.message, d.message) };
        break;
      }
      case "welcome":
      case "absence":
        forms[automation.type] = { message: str(c.message, forms[automation.type].message) };
        break;
      case "re_engagement": {
        const steps = Array.isArray(c.steps) ? (c.steps as Array<{ days?: unknown; message?: unknown }>) : [];
        if (steps.length > 0) forms.re_engagement = { steps: steps.map((step) => newStep(Math.max(1, whole(step?.days, 3)), str(step?.message, ""))) };
        break;
      }
      case "no_return": {
        const d = forms.no_return;
        legacyNoReturn = automation.enabled && !("action" in c);
        forms.no_return = {
          action: isAction(c.action) ? c.action : d.action,
          hours: whole(c.hours, d.hours),
          attempts: whole(c.attempts, d.attempts),
          message: str(c.message, d.message),
          pipeline_id: typeof c.pipeline_id === "number" ? c.pipeline_id : d.pipeline_id,
          grace_hours: whole(c.grace_hours, d.grace_hours),
        };
        break;
      }
      default:
        continue;
    }
    if ((AUTOMATION_TYPES as readonly string[]).includes(automation.type)) enabled[automation.type as AutomationType] = automation.enabled;
  }
  return { forms, enabled, legacyNoReturn };
}

/** A number field's value: below 1 or not a number becomes 1. */
export const atLeastOne = (value: unknown) => {
  const number = Math.floor(Number(value));
  return Number.isFinite(number) && number >= 1 ? number : 1;
};

/** "Adicionar tentativa": the last attempt's days + 3, or 3 without one. */
export function addAttempt(steps: readonly Step[]): Step[] {
  const last = steps[steps.length - 1];
  return [...steps, newStep(last ? last.days + 3 : 3, "")];
}

/** The configuration a form sends. */
export function configOf<T extends AutomationType>(type: T, forms: AutomationForms): Record<string, unknown> {
  switch (type) {
    case "re_engagement":
      return { steps: forms.re_engagement.steps.map(({ days, message }) => ({ days, message })) };
    case "no_return": {
      const f = forms.no_return;
      return {
        action: f.action,
        hours: f.hours,
        attempts: f.attempts,
        ...(f.action !== "move" ? { message: f.message } : {}),
        ...(f.action !== "message" && f.pipeline_id !== null ? { pipeline_id: f.pipeline_id } : {}),
        ...(f.action === "message_then_move" ? { grace_hours: f.grace_hours } : {}),
      };
    }
    default:
      return { ...forms[type] };
  }
}

export const NO_RETURN_MESSAGE_REQUIRED = "Escreva a mensagem que será enviada ao cliente.";
export const NO_RETURN_COLUMN_REQUIRED = "Escolha a coluna para onde o card será movido.";

/** Why a switched-on no-reply automation cannot be saved, or null. */
export function noReturnRefusal(form: AutomationForms["no_return"]): "message" | "column" | null {
  if (form.action !== "move" && form.message.trim() === "") return "message";
  if (form.action !== "message" && form.pipeline_id === null) return "column";
  return null;
}
