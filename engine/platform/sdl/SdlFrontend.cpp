// desktop front end
