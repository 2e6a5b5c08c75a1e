// The form settings tab's writes: each section saved alone through the
// stage's endpoints, the rest of the security body taken from the stored form.
import type { DistributionType, Form } from "./form-records";
import { formsApi, type SecurityStep } from "./forms-api";
import { normalizeAddress } from "./form-step-service";

export type DistributionChoice = "none" | "round_robin" | "round_robin_peoples" | "peoples";
export type SettingsSection = "env" | "dist" | "domain" | "embed" | "success_url";

export function distributionChoiceOf(form: Pick<Form, "distribution_type">): DistributionChoice {
  switch (form.distribution_type) {
    case "selected_round_robin":
      return "round_robin_peoples";
    case "manual":
      return "peoples";
    case "round_robin":
      return "round_robin";
    default:
      return "none";
  }
}

const TYPE_OF: Record<DistributionChoice, DistributionType> = { none: "none", round_robin: "round_robin", round_robin_peoples: "selected_round_robin", peoples: "manual" };

export type SettingsValues =
  | { section: "env"; environmentId: number; pipelineId: number }
  | { section: "dist"; choice: DistributionChoice; people: number[] }
  | { section: "domain"; domain: string }
  | { section: "embed"; embedUrls: string[] }
  | { section: "success_url"; successUrl: string };

/** The security body with the form's stored values; the captcha keys never travel from here. */
function securityOf(form: Form, change: Partial<SecurityStep>): SecurityStep {
  return { domain: form.domain, embed_urls: form.embed_urls, link: form.link, captcha: form.captcha, captcha_type: form.captcha_type, ...change };
}

export function saveSettingsSection(form: Form, values: SettingsValues): Promise<void> {
  switch (values.section) {
    case "env":
      return formsApi.updatePipeline(form.uuid, { environment_id: values.environmentId, pipeline_id: values.pipelineId, queue: (form.queue as 0 | 1 | 2) ?? 0 });
    case "dist": {
      const people = values.choice === "none" || values.choice === "round_robin" ? [] : values.people;
      return formsApi.updatePermissions(form.uuid, { distribution_type: TYPE_OF[values.choice], responsible_users: people });
    }
    case "domain":
      return formsApi.updateSecurity(form.uuid, securityOf(form, { domain: values.domain }));
    case "embed":
      return formsApi.updateSecurity(form.uuid, securityOf(form, { embed_urls: values.embedUrls }));
    case "success_url":
      return formsApi.updateSecurity(form.uuid, securityOf(form, { success_url: normalizeAddress(values.successUrl) }));
  }
}
