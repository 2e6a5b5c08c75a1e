import { paletteAccent } from "../core/components";
import type { WizardState } from "./wizard-state";

export interface PipelineBody {
  name: string;
  sort: number;
  photo?: string;
  color?: string;
}

export interface EnvironmentBody {
  name: string;
  color: string;
  photo?: string;
  pipelines: PipelineBody[];
}

/** PUT onboarding/environment from the wizard state: colours as their light accent, stages in order. */
export function environmentBody(environment: WizardState["firstEnvironment"]): EnvironmentBody {
  const body: EnvironmentBody = {
    name: environment.name.trim(),
    color: paletteAccent(environment.color),
    pipelines: environment.pipelines.map((stage, sort) =>
      stage.emoji ? { name: stage.name, sort, photo: stage.emoji } : { name: stage.name, sort, color: paletteAccent(stage.color) },
    ),
  };
  if (environment.emoji) body.photo = environment.emoji;
  return body;
}
