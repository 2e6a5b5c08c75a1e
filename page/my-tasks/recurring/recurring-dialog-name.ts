/** The name the environment header opens the environment's recurring tasks by. */
export const ENVIRONMENT_RECURRING_DIALOG = "environment-recurring-tasks";
