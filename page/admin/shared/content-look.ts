/** The content area of a back-office page: stacked blocks on the theme's own background (dark included). */
export const ADMIN_CONTENT = "flex flex-col gap-4 bg-background";
