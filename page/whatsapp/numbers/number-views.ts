import type { WpNumber } from "../api/wp-records";

export interface WpEnvironmentRef {
  id: number;
  uuid: string;
  name: string;
  color?: string | null;
  photo?: string | null;
  has_whatsapp_number?: boolean;
}

/** A number as the settings page shows it, with its environment. */
export interface WpNumberView {
  id: string;
  name: string;
  phone: string;
  environment: { id: number; uuid: string; name: string; color: string | null; photo: string | null } | null;
  defaultPipelineId: number | null;
  sendAttendantName: boolean;
  status: "connected" | "disconnected";
}

export function toNumberViews(numbers: readonly WpNumber[], environments: readonly WpEnvironmentRef[]): WpNumberView[] {
  return numbers.map((number) => {
    const environment = environments.find((env) => String(env.id) === String(number.environment_id));
    return {
      id: String(number.id),
      name: number.name,
      phone: number.phone_number ?? "",
      environment: environment ? { id: environment.id, uuid: environment.uuid, name: environment.name, color: environment.color ?? null, photo: environment.photo ?? null } : null,
      defaultPipelineId: number.default_pipeline_id ?? null,
      sendAttendantName: Boolean(number.send_attendant_name),
      status: number.status === "connected" ? "connected" : "disconnected",
    };
  });
}

/** An environment is taken when its record says so, or, when the record says nothing, when a number already has it. */
export function isEnvironmentTaken(environment: WpEnvironmentRef, numbers: readonly WpNumber[]): boolean {
  if (typeof environment.has_whatsapp_number === "boolean") return environment.has_whatsapp_number;
  return numbers.some((number) => String(number.environment_id) === String(environment.id));
}
